#pragma once

#include "core/math/Transform.h"

#include <random>

namespace Zorvik::Test {

/// Random values from a fixed seed, so that a failure repeats.
class RandomMath {
public:
    float between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(generator); }
    Vector3 vector(float low, float high) { return {between(low, high), between(low, high), between(low, high)}; }
    /// Inside the cube that reaches `extent` from the origin.
    Vector3 point(float extent) { return vector(-extent, extent); }
    Vector3 direction() { return point(1).normalized(); }
    Quaternion rotation() { return {direction(), between(-TAU, TAU)}; }

    /// Each component has a magnitude in [0.3, 3] and either sign.
    Vector3 scale() {
        Vector3 result = vector(0.3f, 3);
        for (uint32_t axis = 0; axis < 3; ++axis)
            result[axis] = std::copysign(result[axis], between(-1, 2));
        return result;
    }
    Transform transform(float extent) { return {rotation(), point(extent), scale()}; }

private:
    std::mt19937 generator{20240607};
};

} // namespace Zorvik::Test
