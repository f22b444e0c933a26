#pragma once

#include "core/Observable.h"
#include "core/math/Transform.h"

#include <memory>

class btRigidBody;
class btTypedConstraint;

namespace Zorvik {

class Entity;
class Proxy;
class World;

/// Ties the bodies of two entities together. Made by a `World`, which keeps it until both entities have left it or
/// the world is gone. Script thread only. Angles are in radians.
///
/// The work is done by a Bullet constraint, which is built anew when an entity leaves, and for some types when one is
/// scaled. Settings that a joint doesn't store go back to their defaults then. With one body left, the types that can
/// tie it to the world do so; the others have no constraint. Without one, setters do nothing and getters answer the
/// stored value or 0.
class Joint : public Observable, public zObserver {
public:
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;
    ~Joint() override;

    /// The joint disables itself in the step in which it has to apply a larger impulse than this.
    void setBreakingThreshold(float impulse);
    [[nodiscard]] float getBreakingThreshold() const;

    void enable();
    void disable();
    [[nodiscard]] bool enabled() const;

    /// Null while there is none. Not to be kept.
    [[nodiscard]] btTypedConstraint* getConstraint() const { return constraint.get(); }

    /// Builds the constraint for the bodies that the entities have now.
    void rebuild();

    /// Follows a change of an entity's scale.
    virtual void refresh() {}

    /// Forgets an entity, and rebuilds. A proxy calls this before it gives up its entity or its body.
    void detachEntity(const void* entity);

    /// Forgets both entities, for good.
    void detach();

    /// Has the constraint take part in the coming step if all its dynamic bodies do, and keeps it out otherwise.
    void prepareStep();

protected:
    enum Side : uint32_t { A, B };
    static constexpr Side SIDES[] = {A, B};

    /// There is no constraint until the first `rebuild`.
    Joint(World& world, Entity& a, Entity& b, bool connectedCollisions);

    /// One of the bodies may be null, and so may the result.
    [[nodiscard]] virtual std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA,
                                                                              btRigidBody* bodyB) = 0;

    template <class Constraint>
    [[nodiscard]] Constraint* constraintAs() const {
        return static_cast<Constraint*>(constraint.get());
    }

    [[nodiscard]] bool hasEntity(Side side) const { return attachments[side].entity != nullptr; }
    [[nodiscard]] bool hasBody(Side side) const { return attachments[side].body != nullptr; }

    /// A frame at a point of the world and along the world's axes, in the unscaled space of an entity.
    /// The identity once that entity is gone.
    [[nodiscard]] Transform bodyFrameOfPoint(Side side, const Vector3& point) const;

    /// How much the entity has been scaled since the joint was made; 1 on an axis where that can't be told.
    [[nodiscard]] Vector3 getScaleRatio(Side side) const;

    /// Remembers where a point of the world lies in the entity, for `getScaledPivot`.
    void attachPivot(Side side, const Vector3& pivot);

    /// That point in the world, moved, turned and scaled with the entity. The origin once the entity is gone.
    [[nodiscard]] Vector3 getScaledPivot(Side side) const;

private:
    struct Attachment {
        Entity* entity;
        Vector3 scale;
        Vector3 pivot = {};          ///< In the space of the body, at `scale`.
        Proxy* proxy = nullptr;      ///< Lists this joint, and so detaches it before its body goes.
        btRigidBody* body = nullptr; ///< As of the last rebuild. A proxy may have got one since.
    };

    [[nodiscard]] bool canSimulate() const;
    void forget(Attachment& attachment);
    void addToSimulation();
    void removeFromSimulation();

    World* world;
    Attachment attachments[2];
    std::unique_ptr<btTypedConstraint> constraint;
    bool connectedCollisions;
    bool isSimulated = false;
};

} // namespace Zorvik
