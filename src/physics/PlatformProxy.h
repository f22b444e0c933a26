#pragma once

#include "physics/Proxy.h"

namespace Zorvik {

/// A proxy for things that carry others. A script links a rider to the platform's entity when it lands, and the
/// platform unlinks it when their contact ends.
class PlatformProxy final : public Proxy {
public:
    explicit PlatformProxy(zProxyType type) : Proxy(type) {}

    /// Only kept, for scripts to tell a landing from a bump.
    void set_up(const Vector3& direction) { up = direction; }
    [[nodiscard]] const Vector3& get_up() const { return up; }

    // The world tracks only the contacts that somebody listens to.
    [[nodiscard]] bool hasCollisionListeners() const override { return true; }
    [[nodiscard]] bool hasCollisionEndedListeners() const override { return true; }

    void fireCollisionEnded(const Proxy& other) override;

private:
    Vector3 up = Vector3::UNIT_Z;
};

} // namespace Zorvik
