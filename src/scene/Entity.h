#pragma once

#include "core/Observable.h"
#include "core/SharedPtr.h"
#include "core/String.h"
#include "core/math/Transform.h"

#include <cstdint>

namespace Zorvik {

class Link;
class Proxy;

enum zEntityType : uint32_t {
    ET_UNKNOWN = 0,
    ET_BONE = 1,
    ET_OBJECT = 2,
    ET_LOCATOR = 4, ///< Has no name in scripts.
};

/// Copies the components that the update bits in `parts` name.
void copyParts(const Transform& from, Transform& to, Observable::UpdateType parts);

/// Anything that has a place in the world. Script thread only.
///
/// Every setter changes the transform and then calls `notify` with the kind of change. That call is the one way by
/// which bounding volumes, partitions, links and physics bodies follow an entity, and the one to override.
class Entity : public Observable {
public:
    explicit Entity(zEntityType type = ET_UNKNOWN);

    /// Copies the type and the transform; the copy has no name, velocity, link or observers. With `copyProxy` it gets
    /// a physics proxy of its own if `other` has one.
    Entity(const Entity& other, bool copyProxy);

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity() override;

    [[nodiscard]] zEntityType get_entityType() const { return entityType; }
    [[nodiscard]] const String& get_name() const { return name; }
    void set_name(const String& newName) { name = newName; }

    /// The entity of which this one is a part, or this one if it stands alone. May be null.
    [[nodiscard]] virtual Entity* get_owner() { return this; }

    /// The placement in the world.
    [[nodiscard]] const Transform& get_xForm() const { return xForm; }
    [[nodiscard]] const Vector3& get_position() const { return xForm.get_position(); }
    [[nodiscard]] const Quaternion& get_quaternion() const { return xForm.get_quaternion(); }
    [[nodiscard]] const Vector3& get_scale() const { return xForm.get_scale(); }

    /// The forward axis, +Y, in the world.
    [[nodiscard]] Vector3 get_direction() const;

    /// For changing several components at once. Nothing follows the change until the caller notifies.
    [[nodiscard]] Transform& editXForm() { return xForm; }

    void set_xForm(const Transform& transform);
    void set_quaternion(const Quaternion& rotation) { setRotation(rotation); }

    virtual void setRotation(const Quaternion& rotation);
    void setRotation(const Vector3& axis, float angle);
    void setRotation(float x, float y, float z, float angle) { setRotation(Vector3(x, y, z), angle); }

    /// Turns about the world's axes.
    void rotate(const Quaternion& rotation);
    void rotate(const Vector3& axis, float angle);
    void rotate(float x, float y, float z, float angle) { rotate(Vector3(x, y, z), angle); }

    /// Turns about the entity's own axes.
    void relRotate(const Quaternion& rotation);
    void relRotate(const Vector3& axis, float angle);
    void relRotate(float x, float y, float z, float angle) { relRotate(Vector3(x, y, z), angle); }

    void setPosition(const Vector3& position);
    void setPosition(float x, float y, float z) { setPosition(Vector3(x, y, z)); }

    /// Moves along the world's axes.
    void translate(const Vector3& offset);
    void translate(float x, float y, float z) { translate(Vector3(x, y, z)); }

    /// Moves along the entity's own axes.
    void relTranslate(const Vector3& offset);
    void relTranslate(float x, float y, float z) { relTranslate(Vector3(x, y, z)); }

    virtual void setScale(const Vector3& scale);
    void setScale(float x, float y, float z) { setScale(Vector3(x, y, z)); }
    void setScale(float scale) { setScale(Vector3(scale, scale, scale)); }

    /// Multiplies the scale.
    void applyScale(const Vector3& factors);
    void applyScale(float x, float y, float z) { applyScale(Vector3(x, y, z)); }
    void applyScale(float factor) { applyScale(Vector3(factor, factor, factor)); }

    /// Turns +Y towards `target` and +Z towards `up`. Without a target nothing happens.
    void lookAt(const Entity* target, const Vector3& up = Vector3::UNIT_Z);

    /// The velocities are those of the physics proxy, if there is one. Otherwise they are only kept: nothing moves.
    [[nodiscard]] Vector3 get_linVel() const;
    void set_linVel(const Vector3& velocity);
    [[nodiscard]] Vector3 get_angVel() const;
    void set_angVel(const Vector3& velocity);

    [[nodiscard]] Proxy* get_proxy() const { return proxy.get(); }

    /// Holds `newProxy`, which may be null, in place of the present one. Its body jumps to this entity, and enters the
    /// world of the scene that the entity's owner is in. A proxy follows only the entity that was last given it.
    void set_proxy(Proxy* newProxy);

    /// The link by which other entities follow this one, made on first use.
    [[nodiscard]] Link* get_link();

    /// Holds `newLink` in place of the present one. The link keeps the owner it was made for.
    void set_link(Link* newLink);

protected:
    /// Where every setter ends: takes the new transform, in which only `change` differs, and notifies.
    virtual void place(const Transform& transform, UpdateType change);

    /// Has the proxy let go of this entity and leave its world. The entity still holds it.
    void detachProxy();

private:
    /// Places the entity at an edited copy of its transform.
    template <class Edit>
    void placeEdited(UpdateType change, Edit edit);

    zEntityType entityType;
    Transform xForm;
    Vector3 linVel;
    Vector3 angVel;
    String name;
    SharedPtr<Proxy> proxy;
    SharedPtr<Link> link;
};

} // namespace Zorvik
