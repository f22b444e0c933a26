#pragma once

#include "core/Observable.h"
#include "physics/Proxy.h"
#include "render/Canvas.h"

#include <memory>

class btDiscreteDynamicsWorld;

namespace Zorvik {

class BallJoint;
class CharacterProxy;
class ConeTwistJoint;
class GearJoint;
class GenericJoint;
class HingeJoint;
class PlatformProxy;
class Scene;
class SliderJoint;
class SpringHingeJoint;
class SpringJoint;
class UniversalJoint;

/// The physics of one scene. Its update observers are told at the start of every step. Script thread only.
///
/// The proxies that are in it when it dies lose their bodies and their geometry.
class World : public Observable {
public:
    /// The length of a step, in seconds.
    static constexpr float STEP = 1.0f / 60.0f;

    /// There is no gravity until it is set.
    explicit World(Scene* scene);

    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World() override;

    /// For the scene to call when it dies: a script may keep the world for longer.
    void detachScene() { scene = nullptr; }

    /// Takes as many whole steps as the time passed allows, and fires the collision events and then `stepped` after
    /// each. Listeners may add, remove and drop anything but what the caller holds: this world and `stepped`.
    /// Answers the fraction of a step that is left over, by which it has blended the entities between their last poses.
    float update(float seconds, Event& stepped);

    /// Whether Bullet is in the middle of a step. No listener is called then.
    [[nodiscard]] bool isStepping() const { return stepping; }

    // Both ignore null. The world holds no reference to a proxy. One that is removed leaves its joints.
    void addProxy(Proxy* proxy);
    void removeProxy(Proxy* proxy);

    /// Sleeping bodies and characters take a new gravity only when they next enter the world or ask for it.
    void set_gravity(const Vector3& gravity);
    [[nodiscard]] Vector3 get_gravity() const;

    // Nobody holds a reference to the new proxy yet. It enters a world with its object.
    [[nodiscard]] Proxy* createProxy(zProxyType type = PT_STATIC) const;
    [[nodiscard]] PlatformProxy* createPlatformProxy(zProxyType type = PT_KINEMATIC) const;
    [[nodiscard]] CharacterProxy* createCharacterProxy() const;

    // The world holds the new joint, so it stays in effect whether the caller keeps it or not. Unless
    // `connectedCollisions` is set, its two bodies pass through each other. The joints' classes explain the vectors.
    BallJoint* createBallJoint(Entity& a, Entity& b, const Vector3& worldPivot, bool connectedCollisions = false);
    BallJoint* createBallJoint(Entity& a, Entity& b, const Vector3& pivotInA, const Vector3& pivotInB,
                               bool connectedCollisions = false);
    HingeJoint* createHingeJoint(Entity& a, Entity& b, const Vector3& pivot, const Vector3& axis,
                                 bool connectedCollisions = false);
    HingeJoint* createHingeJoint(Entity& a, Entity& b, const Vector3& pivot1, const Vector3& pivot2,
                                 const Vector3& axis1, const Vector3& axis2, bool connectedCollisions = false);
    SliderJoint* createSliderJoint(Entity& a, Entity& b, const Vector3& axis, bool connectedCollisions = false);
    SliderJoint* createSliderJoint(Entity& a, Entity& b, const Vector3& pivotInBoth, const Vector3& axis,
                                   bool connectedCollisions = false);
    ConeTwistJoint* createConeTwistJoint(Entity& a, Entity& b, const Vector3& pivot, const Vector3& axis1,
                                         const Vector3& axis2, bool connectedCollisions = false);
    UniversalJoint* createUniversalJoint(Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1,
                                         const Vector3& axis2, bool connectedCollisions = false);
    SpringHingeJoint* createSpringHingeJoint(Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1,
                                             const Vector3& axis2, bool connectedCollisions = false);
    GearJoint* createGearJoint(Entity& a, Entity& b, const Vector3& axisA, const Vector3& axisB, float ratio = 1.0f,
                               bool connectedCollisions = false);
    GenericJoint* createGenericJoint(Entity& a, Entity& b, bool connectedCollisions = false);
    GenericJoint* createGenericJoint(Entity& a, Entity& b, const Vector3& axis1, const Vector3& axis2,
                                     bool connectedCollisions = false);
    SpringJoint* createSpringJoint(Entity& a, Entity& b, bool connectedCollisions = false);

    /// Finds the first body on the way from `from` to `to`. If that is part of an object, the callback gets the object
    /// with its scene, the point and the normal; if not, this world's scene, null and zeros. It may be empty.
    bool pickClosestObject(const Vector3& from, const Vector3& to, const PickingCallbackFn& callback,
                           zCollisionGroupBitmask rayGroup = ALL_COLLISION_GROUPS,
                           zCollisionGroupBitmask rayCollidesWith = ALL_COLLISION_GROUPS) const;

    /// Whether `body` penetrates anything that the masks admit, even if both are static.
    [[nodiscard]] bool isColliding(const btCollisionObject& body, zCollisionGroupBitmask group,
                                   zCollisionGroupBitmask collidesWith) const;

    [[nodiscard]] btDiscreteDynamicsWorld& getDynamicsWorld() const;

private:
    friend class Joint;
    friend class Proxy;
    struct Simulation;

    void insertProxy(Proxy& proxy);
    void eraseProxy(Proxy& proxy);
    void removePairsOf(const Proxy& proxy);
    void addForcedProxy(Proxy& proxy);
    void addMovedEntity(Entity& entity);

    template <class T, class... Arguments>
    T* createJoint(Arguments&&... arguments);
    void releaseJoint(Joint& joint);

    void takeStep();
    void applyForces();

    /// Has `place` write the pose of each entity that the last step moved, and tells the entity's observers.
    template <class Place>
    void placeMovedEntities(Place place);

    Scene* scene;
    std::unique_ptr<Simulation> simulation;
    Array<SharedPtr<Entity>> moved;
    Array<Proxy*> forced;
    Array<SharedPtr<Joint>> joints;
    float accumulator = 0.0f; ///< Seconds that are yet to be stepped.
    bool stepping = false;
};

} // namespace Zorvik
