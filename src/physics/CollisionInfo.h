#pragma once

#include "core/math/Vector3.h"
#include "core/zRefBase.h"

namespace Zorvik {

enum zCollisionEventType : uint32_t { CET_COLLISION = 0, CET_COLLIDING = 1, CET_COLLISION_ENDED = 2 };

/// The mean of the points at which a proxy touches another, in the world. A listener may keep it.
struct CollisionInfo : zRefBase {
    Vector3 pos;    ///< On the proxy that is told.
    Vector3 normal; ///< Points from the proxy that is told to the other.
    float appliedImpulse = 0.0f;
};

} // namespace Zorvik
