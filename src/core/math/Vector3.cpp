/*
 * Holds the vector code that needs the quaternion and the log, which the header does without.
 */
#include "core/math/Vector3.h"

#include "core/Log.h"
#include "core/math/Quaternion.h"

namespace Zorvik {

Quaternion Vector3::rotationTo(const Vector3& b) const {
    // For unit vectors at angle θ this is the half-angle quaternion times 2 cos(θ/2), and
    // normalizing removes that factor. X to Y gives (0, 0, 1, 1), then (0, 0, 0.707, 0.707), a
    // quarter turn about Z.
    Vector4 halfway(cross(b), dot(b) + 1.0f);
    halfway.normalize();
    return Quaternion(halfway);
}

String Vector3::toString() const {
    return "{ X: " + String(x) + " Y: " + String(y) + " Z: " + String(z) + "}";
}

void Vector3::warnZeroLength(const char* message) {
    logWarning(message);
}

} // namespace Zorvik
