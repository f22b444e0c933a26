#pragma once

#include "core/Event.h"
#include "core/Observable.h"
#include "core/math/Transform.h"
#include "physics/MeshSource.h"

#include <memory>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btMotionState;
class btRigidBody;
class btTransform;

namespace Zorvik {

class ConvexHullGeom;
class Entity;
class Geom;
class Joint;
class Shape;
class World;
struct CollisionInfo;

enum zProxyType : int32_t {
    PT_NONE = -1, ///< Has no name in scripts. A proxy that is made with it gets no rigid body.
    PT_STATIC = 1,
    PT_DYNAMIC = 2,
    PT_KINEMATIC = 3, ///< Moves by its own velocity and pushes others, but is not pushed.
};

using zCollisionGroupBitmask = uint32_t;
constexpr zCollisionGroupBitmask ALL_COLLISION_GROUPS = 0xFFFFFFFF;

/// The physical body of an entity. Moving the entity makes the body jump, and a step of the world moves the entity.
/// Script thread only.
///
/// Without a rigid body, which a character never has and any proxy loses with its world, setters do nothing and
/// getters answer zero unless they say otherwise.
class Proxy : public zRefBase, public zObserver {
public:
    /// The part of its velocity that a body loses in a second, from 0 to 1.
    class Damping : public zBase {
    public:
        explicit Damping(Proxy& proxy) : proxy(proxy) {}

        virtual void setLinScale(float scale);
        [[nodiscard]] virtual float getLinScale() const;
        virtual void setAngScale(float scale);
        [[nodiscard]] virtual float getAngScale() const;
        virtual void setScale(float linear, float angular);

    protected:
        Proxy& proxy;
    };

    /// Whether the body falls asleep when both of its speeds have stayed below their thresholds for a while.
    class AutoDisable {
    public:
        explicit AutoDisable(Proxy& proxy) : proxy(proxy) {}

        // Both wake the body.
        void enable();
        void disable();
        [[nodiscard]] bool enabled() const { return isEnabled; }

        void setLinThreshold(float speed);
        [[nodiscard]] float getLinThreshold() const;
        void setAngThreshold(float speed);
        [[nodiscard]] float getAngThreshold() const;

    private:
        Proxy& proxy;
        bool isEnabled = true;
    };

    explicit Proxy(zProxyType type);

    /// A rigid body with the geometry, settings and listeners of `source`. It has no entity, world, velocity, forces
    /// or joints, and its auto-disable is on.
    Proxy(const Proxy& source);

    Proxy& operator=(const Proxy&) = delete;
    ~Proxy() override;

    // Entity and world

    /// Leaves the present entity and world, and follows `newEntity`, which may be null. With `findWorld` it enters the
    /// world of the scene that the entity's owner is in. For `Entity`, which holds the proxy for as long.
    void attachToEntity(Entity* newEntity, bool findWorld);

    /// The one way into and out of a world. Leaving one forgets the contacts there without an event.
    virtual bool setWorld(World* newWorld);

    /// Leaves the world and gives up the body and the geometry.
    virtual void destroyBody();

    [[nodiscard]] Entity* getEntity() const { return entity; }
    [[nodiscard]] World* getWorld() const { return world; }
    [[nodiscard]] btRigidBody* getBody() const { return body.get(); }

    /// Whether a joint holds this proxy, be it enabled or not. A proxy leaves its joints for good when it leaves its
    /// entity, is removed from its world or loses its body.
    [[nodiscard]] bool hasJoints() const { return !joints.isEmpty(); }

    // Geometry. Each shape adds its mass to the proxy's, and the last one decides the inertia. A shape has the size it
    // is given, whatever the entity's scale is then, and follows later changes of that scale.

    void addSphere(float radius, float density = 1.0f, const Transform& at = Transform::IDENTITY);
    void addBox(float x, float y, float z, float density = 1.0f, const Transform& at = Transform::IDENTITY);
    void addCylinder(float radius, float length, float density = 1.0f, const Transform& at = Transform::IDENTITY);
    void addCapsule(float radius, float length, float density = 1.0f, const Transform& at = Transform::IDENTITY);
    void addCone(float radius, float length, float density = 1.0f, const Transform& at = Transform::IDENTITY);
    ConvexHullGeom* addConvexHull(const Transform& at = Transform::IDENTITY);
    ConvexHullGeom* addConvexHull(const MeshSource& source, const Transform& at = Transform::IDENTITY);

    // These two are for static proxies. On any other they log an error, and are added all the same.
    virtual void addTriangleMesh(const MeshSource& source, const Transform& at = Transform::IDENTITY);
    virtual void addPlane(const Vector3& normal, float distance);

    /// Adds a geometry for each box, convex shape and sphere of a model.
    void addShapes(const Array<SharedPtr<Shape>>& shapes);

    /// In the order in which they were added.
    [[nodiscard]] const Array<SharedPtr<Geom>>& getGeoms() const { return geoms; }

    // Placement

    /// Acts on the geometry inside the body, and also on the body the next time it jumps to its entity.
    void set_offset(const Transform& newOffset);
    [[nodiscard]] const Transform& get_offset() const { return offset; }

    /// In the entity's frame. Only geometry that is added afterwards is placed relative to it.
    void set_centerOfMassOffset(const Vector3& position) { centerOfMassOffset = position; }
    [[nodiscard]] const Vector3& get_centerOfMassOffset() const { return centerOfMassOffset; }

    /// The entity's transform, moved along the world's axes by the centre-of-mass offset; or else the identity.
    [[nodiscard]] Transform getWorldTransform() const;

    /// The body's pose after the last step or jump. The entity is shown up to one step behind it.
    [[nodiscard]] const Vector3& getBodyPosition() const { return currentPosition; }
    [[nodiscard]] const Quaternion& getBodyRotation() const { return currentRotation; }

    // Type and material

    /// A dynamic proxy without mass moves as if it weighed 1.
    virtual void set_type(zProxyType newType);
    [[nodiscard]] zProxyType get_type() const { return type; }

    /// Keeps the inertia.
    virtual void set_mass(float newMass) { setMassProps(newMass, localInertia); }
    void setMassProps(float newMass, const Vector3& inertia);
    [[nodiscard]] float get_mass() const { return mass; }
    [[nodiscard]] const Vector3& getLocalInertia() const { return localInertia; }

    virtual void set_bounciness(float bounciness);
    [[nodiscard]] float get_bounciness() const;
    virtual void set_friction(float friction);
    [[nodiscard]] float get_friction() const;
    virtual void set_rollingFriction(float friction);
    [[nodiscard]] float get_rollingFriction() const;

    // How freely the body turns about and moves along each world axis. The factors are 1 without a body.
    virtual void set_angularFactor(const Vector3& factor);
    [[nodiscard]] Vector3 get_angularFactor() const;
    virtual void set_linearFactor(const Vector3& factor);
    [[nodiscard]] Vector3 get_linearFactor() const;

    [[nodiscard]] virtual Damping& get_damping() { return damping; }
    [[nodiscard]] virtual AutoDisable& get_autodisable() { return autoDisable; }

    // These only log an error.
    void set_damping(const Damping& other);
    void set_autodisable(const AutoDisable& other);

    // Motion, in the world's frame

    // A velocity other than zero wakes the body. Without a body it is only kept.
    virtual void set_linVel(const Vector3& velocity);
    [[nodiscard]] virtual Vector3 get_linVel() const;
    virtual void set_angVel(const Vector3& velocity);
    [[nodiscard]] virtual Vector3 get_angVel() const;

    /// Wakes the body.
    virtual void enable();
    /// Stops the body, which falls asleep unless something that is awake touches it.
    virtual void disable();
    [[nodiscard]] virtual bool enabled() const;

    /// Takes the place of the world's gravity.
    virtual void set_gravity(const Vector3& gravity);
    [[nodiscard]] virtual Vector3 get_gravity() const;
    virtual void enableWorldGravity();
    virtual void disableWorldGravity() { set_gravity({}); }
    [[nodiscard]] virtual bool worldGravityEnabled() const;

    // These act in every step, and keep the body awake, until they are set to zero. A position is measured from the
    // body's origin.
    virtual void set_force(const Vector3& newForce);
    [[nodiscard]] Vector3 get_force() const { return force; }
    virtual void set_torque(const Vector3& newTorque);
    [[nodiscard]] Vector3 get_torque() const { return torque; }
    virtual void setRelForce(const Vector3& newForce, const Vector3& position);
    Vector3 getRelForce(Vector3& position) const;

    // Neither wakes the body.
    virtual void applyImpulse(const Vector3& impulse, const Vector3& position = {});
    virtual void applyTorqueImpulse(const Vector3& impulse);

    // Collisions

    // Two proxies collide when each is in a group that the other collides with. A change doesn't reach the pairs whose
    // bounds overlap already.
    void set_collisionGroupBitmask(zCollisionGroupBitmask mask) { group = mask; }
    [[nodiscard]] zCollisionGroupBitmask get_collisionGroupBitmask() const { return group; }
    void set_collidesWithBitmask(zCollisionGroupBitmask mask) { collidesWith = mask; }
    [[nodiscard]] zCollisionGroupBitmask get_collidesWithBitmask() const { return collidesWith; }

    /// Whether the masks let this proxy collide with something that has these.
    [[nodiscard]] bool matchesMasks(zCollisionGroupBitmask otherGroup, zCollisionGroupBitmask otherCollidesWith) const {
        return (group & otherCollidesWith) != 0 && (collidesWith & otherGroup) != 0;
    }

    // Without response a proxy passes through others, but still has its events.
    virtual void enableCollisionResponse();
    virtual void disableCollisionResponse();
    [[nodiscard]] virtual bool collisionResponseEnabled() const;

    /// Whether the body penetrates another right now. The cost grows with the number of bodies in the world.
    [[nodiscard]] bool isColliding() const;

    [[nodiscard]] virtual bool hasCollisionListeners() const { return collision.hasDelegates(); }
    [[nodiscard]] virtual bool hasCollidingListeners() const { return colliding.hasDelegates(); }
    [[nodiscard]] virtual bool hasCollisionEndedListeners() const { return collisionEnded.hasDelegates(); }

    // The caller holds this proxy. `other` may be gone on return.
    virtual void fireCollision(const Proxy& other, CollisionInfo* info);
    virtual void fireColliding(const Proxy& other, CollisionInfo* info);
    virtual void fireCollisionEnded(const Proxy& other);

    // Their arguments are the zCollisionEventType, this proxy's entity, the other's and a CollisionInfo.
    Event collision;      ///< In the first step of a contact.
    Event colliding;      ///< In each further step.
    Event collisionEnded; ///< In the first step without it. It has no CollisionInfo.

protected:
    /// What stands for this proxy in Bullet, if anything.
    [[nodiscard]] virtual btCollisionObject* getCollisionObject() const;

    // These take the body out of Bullet and put it back, around every change that Bullet must see anew. The proxy
    // stays in its `World` meanwhile. Neither minds being called twice.
    virtual void leaveWorld();
    virtual void registerWithWorld();

    /// Called while the body is out of Bullet. Null stands for no geometry to collide with.
    virtual void setCollisionShape(btCollisionShape* shape);

    /// Called before a convex geometry is made. Answers the offset that it is to get.
    virtual Transform prepareForGeom(const Transform& at) { return at; }

    void clearGeoms();

    /// Makes the body jump to the entity in the parts of its pose that `change` names.
    virtual void followEntity(Observable::UpdateType change);

    /// Puts into `pose`, and into the pose that is blended from, those parts of the entity's.
    void applyEntityTransform(btTransform& pose, Observable::UpdateType change);

    /// Resizes the geometry by as much as the entity's scale has changed. A scale with a zero in it is ignored.
    void followScale();

    /// Takes the pose that a step has given the body, and has the world pass it on to the entity.
    void setWorldTransform(const btTransform& pose);

    zProxyType type = PT_NONE;

private:
    friend class Geom;
    friend class Joint;
    friend class World;
    friend class zKinematicController;
    friend class zMotionState;

    void createBody();
    void applyTypeToBody();
    void copySettings(const Proxy& source);
    void wake();

    void addJoint(Joint* joint);
    void removeJoint(Joint* joint);
    void detachJoints();

    [[nodiscard]] bool hasForces() const;
    void enlistForces();
    void applyForces();

    void attachGeom(const SharedPtr<Geom>& geom);
    void installGeom(const SharedPtr<Geom>& geom);
    void requireStatic(const char* error);
    void reshape();
    void assembleShape();

    void entityUpdated(const void* sender, Observable::UpdateType change);
    void getBodyTransform(btTransform& pose);
    void advanceKinematic();
    void syncEntity() { setEntityPose(currentPosition, currentRotation); }
    void interpolateEntity(float fraction);
    void setEntityPose(const Vector3& position, const Quaternion& rotation);
    void notifyEntity();

    Entity* entity = nullptr;
    World* world = nullptr;
    Array<SharedPtr<Joint>> joints;

    Vector3 previousPosition;
    Vector3 currentPosition;
    Quaternion previousRotation;
    Quaternion currentRotation;
    Transform offset;
    Vector3 centerOfMassOffset;
    Vector3 followedScale = Vector3::ONE; ///< The entity's scale at which the geometry has its present size.

    Array<SharedPtr<Geom>> geoms;
    std::unique_ptr<btCompoundShape> compound;     ///< Unless there is just one shape, at the body's origin.
    std::unique_ptr<btCollisionShape> placeholder; ///< Bullet won't move a body that has no shape.
    bool staticOnly = false;

    std::unique_ptr<btMotionState> motionState;
    std::unique_ptr<btRigidBody> body;
    Damping damping{*this};
    AutoDisable autoDisable{*this};
    zCollisionGroupBitmask group = ALL_COLLISION_GROUPS;
    zCollisionGroupBitmask collidesWith = ALL_COLLISION_GROUPS;
    float mass = 0.0f;
    Vector3 localInertia;

    Vector3 linearVelocity; ///< As last set; what a kinematic body moves by.
    Vector3 angularVelocity;
    Vector3 force;
    Vector3 torque;
    Vector3 relativeForce;
    Vector3 relativeForcePosition;
    bool isForced = false; ///< Whether the world lists this proxy among those with forces.
};

} // namespace Zorvik
