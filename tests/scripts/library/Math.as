#include "../include/Test.as"

void test() {
    checkNear(sin(PI / 6) + 2 * cos(PI / 3) + 4 * tan(PI / 4), 5.5f, "trigonometry");
    checkNear(asin(0.5f) + 2 * acos(0.5f) + 4 * atan(1), PI * 11 / 6, "inverse trigonometry");
    checkNear(atan2(1, 0), PI / 2, "atan2 takes y first");
    checkNear(sinh(log(2)) + 2 * cosh(log(2)) + 4 * tanh(log(2)), 5.65f, "hyperbolic functions");
    checkNear(log10(pow(10, 3)) + sqrt(16), 7, "powers");
    check(ceil(-1.5f) == -1 && floor(-1.5f) == -2 && fraction(-2.75f) == -0.75f && abs(-1.5f) == 1.5f, "rounding");
    check(abs(-16777217) == 16777217 && abs(MIN_ZINT) == MIN_ZINT, "integers stay integers");

    check(fpToIEEE(1.0f) == 0x3F800000 && fpFromIEEE(uint(0xC0000000)) == -2, "the bits of a float");
    check(fpToIEEE(1.0) == 0x3FF0000000000000 && fpFromIEEE(uint64(0x4000000000000000)) == 2, "the bits of a double");

    check(closeTo(1.0f, 1.000001f) && !closeTo(1.0f, 1.0001f) && closeTo(1.0f, 1.1f, 0.1f), "closeTo");
    check(closeTo(1.0, 1.00000000001) && !closeTo(1.0, 1.000001), "closeTo for doubles");
    check(!closeTo(0.0f, 1e-30f) && closeTo(INF_ZFLOAT, INF_ZFLOAT) && !closeTo(3e38f, 2e38f), "closeTo at the limits");
}
