#pragma once

#include "physics/iCharacterProxy.h"

class btConvexShape;
class btPairCachingGhostObject;

namespace Zorvik {

class zKinematicController;

/// A character that climbs steps, slides along walls, stops at steep slopes, jumps and falls.
///
/// It has one convex geometry, without an offset: another takes its place, and the character stops walking. Until that
/// geometry has a shape, the character is a sphere of radius 1. After `destroyBody` its setters do nothing.
class CharacterProxy final : public iCharacterProxy {
public:
    class Damping final : public Proxy::Damping {
    public:
        using Proxy::Damping::Damping;

        [[nodiscard]] float getLinScale() const override;
        [[nodiscard]] float getAngScale() const override;
        void setScale(float linear, float angular) override;

    private:
        [[nodiscard]] zKinematicController* controller() const;
    };

    CharacterProxy();
    ~CharacterProxy() override;

    /// False, with nothing done, for the world that it is in. On entering a world it takes that world's gravity, unless
    /// it has its own.
    bool setWorld(World* newWorld) override;
    void destroyBody() override;

    // These only log a warning.
    void addTriangleMesh(const MeshSource& source, const Transform& at = Transform::IDENTITY) override;
    void addPlane(const Vector3& normal, float distance) override;

    void set_up(const Vector3& up) override;
    [[nodiscard]] Vector3 get_up() const override;
    void set_stepheight(float height) override;
    [[nodiscard]] float get_stepheight() const override;
    void set_jumpspeed(float speed) override;
    [[nodiscard]] float get_jumpspeed() const override;
    void set_terminalspeed(float speed) override;
    [[nodiscard]] float get_terminalspeed() const override;
    void set_maxslope(float angle) override;
    [[nodiscard]] float get_maxslope() const override;
    void set_maxpenetration(float depth) override;
    [[nodiscard]] float get_maxpenetration() const override;

    [[nodiscard]] bool onGround() const override;
    void jump(const Vector3& velocity = {}) override;
    void move(const Vector3& velocity) override;

    /// A jump.
    void applyImpulse(const Vector3& impulse, const Vector3& /*position*/ = {}) override { jump(impulse); }

    void set_linVel(const Vector3& velocity) override;
    [[nodiscard]] Vector3 get_linVel() const override;
    void set_angVel(const Vector3& velocity) override;
    [[nodiscard]] Vector3 get_angVel() const override;
    void set_gravity(const Vector3& gravity) override;
    [[nodiscard]] Vector3 get_gravity() const override;
    [[nodiscard]] Proxy::Damping& get_damping() override { return damping; }

    // NOLINTBEGIN(bugprone-parent-virtual-call): the base refuses what this character's ghost can do as any body.
    void enableCollisionResponse() override { Proxy::enableCollisionResponse(); }
    void disableCollisionResponse() override { Proxy::disableCollisionResponse(); }
    [[nodiscard]] bool collisionResponseEnabled() const override { return Proxy::collisionResponseEnabled(); }
    // NOLINTEND(bugprone-parent-virtual-call)

private:
    [[nodiscard]] btCollisionObject* getCollisionObject() const override;
    void leaveWorld() override;
    void registerWithWorld() override;
    void setCollisionShape(btCollisionShape* shape) override;
    Transform prepareForGeom(const Transform& at) override;
    void followEntity(Observable::UpdateType change) override;

    /// Makes a new ghost and controller, with the settings of the present ones. They must be out of Bullet.
    void createController(btConvexShape& shape);

    Damping damping{*this};
    std::unique_ptr<btConvexShape> defaultShape;
    std::unique_ptr<btPairCachingGhostObject> ghost;
    std::unique_ptr<zKinematicController> controller; ///< Exists exactly when the ghost does.
};

} // namespace Zorvik
