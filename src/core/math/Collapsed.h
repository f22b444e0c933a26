#pragma once

#include "core/math/Transform.h"

namespace Zorvik {

/// Whether the transform is scaled to nothing along some axis. It has no inverse then, and nothing can be measured
/// against it.
[[nodiscard]] inline bool isCollapsed(const Transform& transform) {
    const Vector3& scale = transform.get_scale();
    return scale.x * scale.y * scale.z == 0.0f;
}

} // namespace Zorvik
