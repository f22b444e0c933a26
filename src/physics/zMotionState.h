#pragma once

#include "physics/Proxy.h"

#include <LinearMath/btMotionState.h>

namespace Zorvik {

/// The link through which Bullet asks a proxy for the pose of its body, and tells it a new one.
class zMotionState final : public btMotionState {
public:
    explicit zMotionState(Proxy& proxy) : proxy(proxy) {}

    void getWorldTransform(btTransform& pose) const override { proxy.getBodyTransform(pose); }
    void setWorldTransform(const btTransform& pose) override { proxy.setWorldTransform(pose); }

private:
    Proxy& proxy;
};

} // namespace Zorvik
