#pragma once

#include "core/math/Vector3.h"

#include <span>

namespace Zorvik {

/// The closed range that a shape covers along an axis. The default one is empty.
struct Interval {
    float min = MAX_ZFLOAT;
    float max = -MAX_ZFLOAT;

    /// The range of `axis · point` over the points.
    [[nodiscard]] static Interval project(std::span<const Vector3> points, const Vector3& axis) {
        Interval range;
        for (const Vector3& point : points) {
            const float along = axis.dot(point);
            range.min = along < range.min ? along : range.min;
            range.max = along > range.max ? along : range.max;
        }
        return range;
    }

    /// Intervals that only touch overlap.
    [[nodiscard]] constexpr bool overlaps(const Interval& b) const { return !(min > b.max || b.min > max); }
    [[nodiscard]] constexpr bool contains(const Interval& b) const { return min <= b.min && b.max <= max; }
};

} // namespace Zorvik
