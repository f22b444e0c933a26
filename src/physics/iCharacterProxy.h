#pragma once

#include "physics/Proxy.h"

namespace Zorvik {

/// A kinematic proxy that walks, and has no rigid body. What only a rigid body can do logs an error and does nothing.
class iCharacterProxy : public Proxy {
public:
    /// For a character that has no damping.
    class Damping final : public Proxy::Damping {
    public:
        using Proxy::Damping::Damping;

        void setLinScale(float scale) override;
        [[nodiscard]] float getLinScale() const override;
        void setAngScale(float scale) override;
        [[nodiscard]] float getAngScale() const override;
        void setScale(float linear, float angular) override;
    };

    /// Turns the character too. A rotation of the entity, and a gravity other than zero, set it as well.
    virtual void set_up(const Vector3& up) = 0;
    [[nodiscard]] virtual Vector3 get_up() const = 0;

    /// The highest ledge that the character walks onto.
    virtual void set_stepheight(float height) = 0;
    [[nodiscard]] virtual float get_stepheight() const = 0;

    virtual void set_jumpspeed(float speed) = 0;
    [[nodiscard]] virtual float get_jumpspeed() const = 0;

    /// The fastest that the character falls.
    virtual void set_terminalspeed(float speed) = 0;
    [[nodiscard]] virtual float get_terminalspeed() const = 0;

    /// The steepest ground that the character climbs, in radians.
    virtual void set_maxslope(float angle) = 0;
    [[nodiscard]] virtual float get_maxslope() const = 0;

    /// How deep the character may be in something before it is pushed out.
    virtual void set_maxpenetration(float depth) = 0;
    [[nodiscard]] virtual float get_maxpenetration() const = 0;

    [[nodiscard]] virtual bool onGround() const = 0;

    /// Works in the air too. Zero jumps up at the jump speed; the length of any other velocity becomes the jump speed
    /// until the next jump.
    virtual void jump(const Vector3& velocity = {}) = 0;

    /// Walks at this velocity until told otherwise.
    virtual void move(const Vector3& velocity) = 0;

    void enableWorldGravity() override;
    void disableWorldGravity() override;
    [[nodiscard]] bool worldGravityEnabled() const override { return followWorldGravity; }

    [[nodiscard]] Proxy::Damping& get_damping() override { return damping; }

    // The refusals.
    void set_type(zProxyType newType) override;
    void set_mass(float newMass) override;
    void enable() override;
    void disable() override;
    [[nodiscard]] bool enabled() const override;
    [[nodiscard]] AutoDisable& get_autodisable() override;
    void enableCollisionResponse() override;
    void disableCollisionResponse() override;
    [[nodiscard]] bool collisionResponseEnabled() const override;
    void set_bounciness(float bounciness) override;
    void set_friction(float friction) override;
    void set_rollingFriction(float friction) override;
    void set_angularFactor(const Vector3& factor) override;
    void set_linearFactor(const Vector3& factor) override;
    void set_force(const Vector3& newForce) override;
    void set_torque(const Vector3& newTorque) override;
    void setRelForce(const Vector3& newForce, const Vector3& position) override;
    void applyImpulse(const Vector3& impulse, const Vector3& position = {}) override;
    void applyTorqueImpulse(const Vector3& impulse) override;

protected:
    iCharacterProxy();

    bool followWorldGravity = true;

private:
    Damping damping{*this};
};

} // namespace Zorvik
