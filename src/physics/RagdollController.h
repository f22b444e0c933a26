#pragma once

#include "physics/Proxy.h"

#include <optional>

namespace Zorvik {

class Ragdoll;

enum zControlMode : uint32_t {
    CM_PHYSICSDRIVEN = 0,   ///< The bones' bodies are dynamic, and pose the skeleton.
    CM_ANIMATIONDRIVEN = 1, ///< The bones' bodies are kinematic. They follow the object, but not its animations.
    CM_CHARACTERDRIVEN = 2, ///< The bones' bodies keep their types and are stopped in every frame. They pose nothing.
};

/// Chooses what moves a ragdoll's skeleton. It is a part of its ragdoll.
class RagdollController {
public:
    explicit RagdollController(Ragdoll& ragdoll) : ragdoll(ragdoll) {}
    RagdollController(const RagdollController&) = delete;
    RagdollController& operator=(const RagdollController&) = delete;

    [[nodiscard]] zControlMode get_mode() const { return mode; }

    /// Stops the object: its proxy's torque and force too, which a character proxy refuses with an error. Going to
    /// `CM_PHYSICSDRIVEN` also stops its animations, whose handlers may do anything, and makes its own proxy kinematic
    /// and untouchable until the next switch. Does nothing without an object, or for the present mode.
    void set_mode(zControlMode newMode);

private:
    struct ProxySettings {
        zProxyType type;
        zCollisionGroupBitmask collidesWith;
    };

    void suspend(Proxy& proxy);
    void restore(Proxy& proxy) const;

    Ragdoll& ragdoll;
    zControlMode mode = CM_PHYSICSDRIVEN;
    std::optional<ProxySettings> saved; ///< Of the object's proxy, before the last switch to `CM_PHYSICSDRIVEN`.
};

} // namespace Zorvik
