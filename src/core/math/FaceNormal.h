#pragma once

#include "core/math/Vector3.h"

namespace Zorvik {

/// The unit normal on the side from which the corners run counter-clockwise. For a degenerate triangle the answer
/// is false and `normal` keeps its value.
bool computeFaceNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2, Vector3& normal);

} // namespace Zorvik
