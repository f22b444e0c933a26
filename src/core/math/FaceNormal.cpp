/*
 * Crosses the two unit edges that leave p0 to get a triangle's normal.
 */
#include "core/math/FaceNormal.h"

namespace Zorvik {

bool computeFaceNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2, Vector3& normal) {
    Vector3 first = p1 - p0;
    Vector3 second = p2 - p0;
    if (first.isZero() || second.isZero())
        return false;
    first.normalize();
    second.normalize();
    // At unit length, parallel edges are equal or opposite, whatever the triangle's size.
    if (first == second || first == -second)
        return false;
    normal = first.cross(second).normalized();
    return true;
}

} // namespace Zorvik
