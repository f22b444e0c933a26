#pragma once

#include "scene/Entity.h"

#include <cstdint>
#include <memory>

namespace Zorvik {

class Animator;
class ASScriptHandle;
class BoundingVolume;
class Locator;
class Model;
class Partition;
class Ragdoll;
class Scene;
class Shape;
class Skeleton;

enum zObjectType : uint32_t {
    OT_CAMERA = 0,
    OT_DEFAULT = 1,
    OT_EMITTER = 2,
    OT_LIGHT = 3,
    OT_GUI = 4,
};

constexpr uint32_t OBJECT_TYPE_COUNT = OT_GUI + 1;

/// An entity that can be put into a scene. It is changed on the script thread only; queries read it from pool threads
/// while the scene stands still.
class Object : public Entity {
public:
    using Type = zObjectType;

    explicit Object(Type type = OT_DEFAULT);

    /// An `OT_DEFAULT` object in no scene, with copies of the other's model, skeleton and bounding volume.
    Object(const Object& other, bool copyProxy);

    ~Object() override;

    /// Both move the bounding volume before any observer hears of the change.
    void notify(UpdateType change) override;

    /// Tells the observers that everything has changed, whatever `change` says.
    void notifyOthers(const zObserver* except, UpdateType change) override;

    /// A new, unnamed copy to which nobody holds a reference yet.
    [[nodiscard]] virtual Object* clone() const;

    /// Adds the geometry of `other` to this object's model, at the place that it has in the world. `other` is not
    /// changed. Objects with a physics proxy or a ragdoll are refused.
    virtual bool combine(const Object* other);

    [[nodiscard]] Type get_objectType() const { return objectType; }

    [[nodiscard]] Model* get_model() const;

    /// Also links the model's locators to this object and fits a bounding sphere to the model. An object without a
    /// proxy gets a static one if the model has collision shapes. Null only lets go of the model: the rest stays.
    void set_model(Model* newModel);

    /// Made from the model's bind poses on first use, and kept when the model changes. Null if there are none.
    [[nodiscard]] Skeleton* get_skeleton();

    /// The skeleton, if one has been made. Unlike `get_skeleton`, this is safe on pool threads.
    [[nodiscard]] Skeleton* peekSkeleton() const { return skeleton.get(); }

    [[nodiscard]] Animator* get_animator() const { return animator.get(); }

    /// Replacing an animator, or giving null, logs an error and takes effect all the same. An animator serves one
    /// object, so the one that had it loses it.
    void set_animator(Animator* newAnimator);

    [[nodiscard]] Ragdoll* get_ragdoll() const { return ragdoll.get(); }

    /// By the same rules as `set_animator`, except that a scene that the object is in already is not told.
    void set_ragdoll(Ragdoll* newRagdoll);

    [[nodiscard]] uint32_t getLocatorCount() const;
    [[nodiscard]] Locator* getLocator(const String& locatorName) const;
    [[nodiscard]] Locator* getLocator(uint32_t index) const;

    /// Null for an object without bounds, which every query finds.
    [[nodiscard]] BoundingVolume* getBoundingVolume() const { return boundingVolume.get(); }
    [[nodiscard]] const Shape* getBoundingShape() const;

    /// Takes a volume that was made for this object, or null, and brings it to the object's place.
    void setBoundingVolume(std::unique_ptr<BoundingVolume> volume);

    /// The scene whose partition holds this object. Directional lights are in no partition, and so have none.
    [[nodiscard]] Scene* get_scene() const;

    /// Leaves the present scene and enters `scene`, which may be null.
    void setScene(Scene* scene);

    /// The partition node that holds this object.
    [[nodiscard]] Partition* getPartition() const { return partition; }

    /// The script object that scripts attached, if any.
    SharedPtr<ASScriptHandle> userRef;

protected:
    /// The copy for a subclass that clones its own kind.
    Object(const Object& other, bool copyProxy, Type type);

    /// Called when the object has entered a scene, and when `setScene` has left it without one. May change the scene.
    virtual void onSceneChanged() {}

    /// Replaces the bounding volume by a sphere around the model, or by none if the model has no mesh.
    virtual void buildBoundingVolume();

private:
    friend class Partition;

    void attachLocators();
    void updateBoundingVolume();

    SharedPtr<Model> model;
    SharedPtr<Skeleton> skeleton;
    SharedPtr<Ragdoll> ragdoll;
    SharedPtr<Animator> animator;
    std::unique_ptr<BoundingVolume> boundingVolume;
    Partition* partition = nullptr;
    uint32_t partitionSlot = 0; ///< The index in the partition node's list of this type.
    Type objectType;
};

} // namespace Zorvik
