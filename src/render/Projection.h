#pragma once

#include "core/math/Matrix4x4.h"
#include "core/math/Vector3.h"

#include <cstdint>

namespace Zorvik {

class Ray;
class Transform;

enum zCamType : uint32_t { ORTHOGONAL = 0, PERSPECTIVE = 1 };

/// Maps a camera's frame (X right, Y forward, Z up) to clip space. Bad parameters are logged and stored all the same.
struct Projection {
    Projection() = default;

    /// Perspective; `fovy` is the whole vertical angle in degrees.
    Projection(float fovy, float aspect, float zNear, float zFar);

    /// Orthographic.
    Projection(float left, float right, float bottom, float top, float zNear, float zFar);
    void setOrthographic(float newLeft, float newRight, float newBottom, float newTop, float newNear, float newFar);

    /// In degrees. An orthographic projection has 0 and ignores the setter.
    [[nodiscard]] float get_FOV() const { return fovy; }
    void set_FOV(float degrees);

    /// The view-projection matrix.
    [[nodiscard]] Matrix4x4 operator*(const Transform& view) const;

    /// The ray from the near plane to the far plane through a point of the viewport, which spans -1 to 1 with +1 at
    /// the right and the top. The camera's scale is ignored. A perspective ray is built from the direction from the
    /// eye to its origin, so it knows how far from the eye it starts.
    [[nodiscard]] Ray getRay(float ndcX, float ndcY, const Transform& cameraWorld) const;

    [[nodiscard]] static Vector3 unproject(float x, float y, float z, const Matrix4x4& inverseViewProjection);

    Matrix4x4 matrix;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    float fovy = 0.0f;
    float aspect = 0.0f;
    float zNear = 0.0f;
    float zFar = 0.0f;
    zCamType type = ORTHOGONAL;
};

} // namespace Zorvik
