/*
 * Builds the matrices that take a camera's frame to clip space, and turns viewport points back
 * into world rays. The setters rebuild the whole projection through a constructor, so the matrix
 * and its parameters change together.
 */
#include "render/Projection.h"

#include "core/Log.h"
#include "core/math/Transform.h"
#include "core/shapes/Ray.h"

#include <cmath>

namespace Zorvik {

Projection::Projection(float fovy, float aspect, float zNear, float zFar)
    : fovy(fovy), aspect(aspect), zNear(zNear), zFar(zFar), type(PERSPECTIVE) {
    if (fovy == 0.0f || zNear - zFar == 0.0f)
        logError("Invalid parameters to Set Perspective: fovy is 0 or zNear == zFar");

    // The tangent of 90 degrees minus an angle is its cotangent. A fovy of 90 gives 1, so a point
    // 10 ahead and 10 up gets clip y 10 and w 10, which is the top edge.
    const float cotangent = std::tan(PI / 2.0f - toRadians(fovy / 2.0f));
    const float depth = zFar - zNear;
    matrix.setColumn(0, {cotangent / aspect, 0.0f, 0.0f, 0.0f});
    // Y, the distance ahead, feeds both clip z and w. With planes at 1 and 3, y = 1 gives 2 - 3 =
    // -1, and y = 3 gives 6 - 3 = 3, which is 1 after division by w.
    matrix.setColumn(1, {0.0f, 0.0f, (zNear + zFar) / depth, 1.0f});
    matrix.setColumn(2, {0.0f, cotangent, 0.0f, 0.0f});
    matrix.setColumn(3, {0.0f, 0.0f, -2.0f * zFar * zNear / depth, 0.0f});
}

Projection::Projection(float left, float right, float bottom, float top, float zNear, float zFar)
    : left(left), right(right), bottom(bottom), top(top), zNear(zNear), zFar(zFar) {
    const float width = right - left;
    const float height = top - bottom;
    const float depth = zFar - zNear;
    if (width == 0.0f || height == 0.0f || depth == 0.0f)
        logError("Invalid paramters to Set Ortho: right == left or top == bottom or far == near");

    matrix.setColumn(0, {2.0f / width, 0.0f, 0.0f, 0.0f});
    matrix.setColumn(1, {0.0f, 0.0f, 2.0f / depth, 0.0f});
    matrix.setColumn(2, {0.0f, 2.0f / height, 0.0f, 0.0f});
    matrix.setColumn(3, {-(left + right) / width, -(bottom + top) / height, -(zNear + zFar) / depth, 1.0f});
}

void Projection::setOrthographic(float newLeft, float newRight, float newBottom, float newTop, float newNear,
                                 float newFar) {
    *this = Projection(newLeft, newRight, newBottom, newTop, newNear, newFar);
}

void Projection::set_FOV(float degrees) {
    if (type == PERSPECTIVE)
        *this = Projection(degrees, aspect, zNear, zFar);
}

Matrix4x4 Projection::operator*(const Transform& view) const {
    return matrix * view.getMatrix();
}

Ray Projection::getRay(float ndcX, float ndcY, const Transform& cameraWorld) const {
    // In the camera's frame, so that a camera far from the origin loses no precision.
    const Matrix4x4 inverse = matrix.inverse();
    const Vector3 nearPoint = unproject(ndcX, ndcY, -1.0f, inverse);
    const Vector3 farPoint = unproject(ndcX, ndcY, 1.0f, inverse);
    // The eye is this frame's origin, so the near point doubles as the vector from the eye.
    // Orthographic rays are parallel and run straight between the planes.
    const Vector3 direction = type == PERSPECTIVE ? nearPoint : farPoint - nearPoint;

    // Rotation and translation keep lengths, so the distance measured in the camera's frame holds
    // in the world too.
    const Matrix4x4 toWorld = Transform(cameraWorld.get_quaternion(), cameraWorld.get_position()).getMatrix();
    return {(toWorld * Vector4(nearPoint, 1.0f)).xyz(), (toWorld * Vector4(direction, 0.0f)).xyz(),
            nearPoint.distance(farPoint)};
}

Vector3 Projection::unproject(float x, float y, float z, const Matrix4x4& inverseViewProjection) {
    const Vector4 point = inverseViewProjection * Vector4(x, y, z, 1.0f);
    if (std::abs(point.w) < EPSILON)
        logError("Camera.getRay():  Couldn't construct ray");
    // For a perspective matrix w is one over the distance ahead, such as 2 on a near plane at 0.5,
    // so dividing by it restores the true size.
    return point.xyz() / point.w;
}

} // namespace Zorvik
