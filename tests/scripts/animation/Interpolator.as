#include "../include/Test.as"

Quaternion aboutZ(float angle) {
    return Quaternion(Vector3(0, 0, 1), angle);
}

void test() {
    Interpolator<float> number;
    checkNear(number.interpolate(0.25f, 0, 8), 2, "linear");
    checkNear(number.interpolate(1.5f, 0, 8), 12, "beyond the end");
    checkNear(number.interpolateQuadratic(0.25f, 16, 32, 64), 25, "quadratic");
    checkNear(number.interpolateCubic(0.25f, 64, 128, 256, 512), 125, "cubic");
    checkNear(number.interpolate(0.5f, number.interpolate(0.5f, 0, 4), number.interpolate(0.5f, 8, 12)), 6, "nested");

    Interpolator<double> precise;
    check(precise.interpolate(0.5f, 1000000000.0, 1000000001.0) == 1000000000.5, "double precision");

    Interpolator<Vector3> point;
    checkNear(point.interpolateQuadratic(0.5f, Vector3(), Vector3(0, 4, 0), Vector3(4, 0, 8)), Vector3(1, 2, 2), "point");
    checkNear(point.interpolate(0.5f, point.interpolate(0.5f, Vector3(), Vector3(4, 0, 0)),
                                point.interpolate(0.5f, Vector3(), Vector3(0, 4, 0))), Vector3(1, 1, 0), "nested points");

    Interpolator<Quaternion> turn;
    checkNear(turn.interpolate(0.25f, aboutZ(0), aboutZ(2)), aboutZ(0.5f), "slerp");
    checkNear(turn.interpolateCubic(0.25f, aboutZ(0), aboutZ(1), aboutZ(1), aboutZ(2)), aboutZ(0.6875f), "quadrangle");
}
