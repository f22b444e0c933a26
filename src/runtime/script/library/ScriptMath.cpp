/*
 * Registers global math functions for scripts, along with bit casts, tolerant comparison and an
 * integer absolute value. The two conventions take different kinds of function, so the float
 * functions go through a small builder that picks one by the stored convention. The other helpers
 * are bound directly, under the native convention only.
 */
#include "runtime/script/library/PortableClass.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zorvik {

namespace {

template <class To, class From>
To reinterpretBits(From value) {
    return std::bit_cast<To>(value);
}

// The shortcut also covers equal infinities, whose difference is NaN. The error is relative to the
// sum of both magnitudes: 100 and 101 give 1 / 201, about 0.005, and are close for an epsilon of
// 0.01. Against zero the bound is epsilon times the smallest normal number, so 0 and 1e-30f are
// not close by default.
template <class Real>
bool closeTo(Real a, Real b, Real epsilon) {
    if (a == b)
        return true;
    constexpr Real SMALLEST = std::numeric_limits<Real>::min();
    const Real difference = std::abs(a - b);
    // A relative error means nothing at zero.
    if (a == 0 || b == 0 || difference < SMALLEST)
        return difference < epsilon * SMALLEST;
    // Summing in double keeps two large floats from overflowing to infinity, which would make the
    // quotient zero.
    return difference / (std::abs(double{a}) + std::abs(double{b})) < epsilon;
}

/// The most negative value stays as it is.
int32_t absolute(int32_t value) {
    // Unsigned arithmetic wraps where negating the lowest int would be undefined: 0 - 0x80000000
    // is 0x80000000 again, while -5, held as 0xFFFFFFFB, gives 5.
    const auto bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(value < 0 ? 0u - bits : bits);
}

// The sign stays with the result: -1.25 gives -0.25.
float fraction(float value) {
    float whole = 0;
    return std::modf(value, &whole);
}

class PortableFunctions {
public:
    PortableFunctions(asIScriptEngine& engine, CallConvention convention) : globals(engine), convention(convention) {}

    template <float (*FUNCTION)(float)>
    PortableFunctions& unary(std::string_view declaration) {
        return add<FUNCTION>(declaration);
    }

    template <float (*FUNCTION)(float, float)>
    PortableFunctions& binary(std::string_view declaration) {
        return add<FUNCTION>(declaration);
    }

private:
    // The function is a template argument, so that the generic wrapper can be made for it at
    // compile time.
    template <auto FUNCTION>
    PortableFunctions& add(std::string_view declaration) {
        if (convention == CallConvention::Generic)
            globals.function(declaration, genericFunction<FUNCTION>());
        else
            globals.function(declaration, FUNCTION);
        return *this;
    }

    ScriptGlobals globals;
    CallConvention convention;
};

} // namespace

void registerScriptMath(asIScriptEngine& engine, CallConvention convention) {
    if (convention == CallConvention::Native)
        ScriptGlobals(engine)
            .function("float fpFromIEEE(uint)", &reinterpretBits<float, uint32_t>)
            .function("uint fpToIEEE(float)", &reinterpretBits<uint32_t, float>)
            .function("double fpFromIEEE(uint64)", &reinterpretBits<double, uint64_t>)
            .function("uint64 fpToIEEE(double)", &reinterpretBits<uint64_t, double>)
            .function("bool closeTo(float a, float b, float epsilon = 0.00001f)", &closeTo<float>)
            .function("bool closeTo(double a, double b, double epsilon = 0.0000000001)", &closeTo<double>)
            .function("int abs(int)", &absolute);

    PortableFunctions(engine, convention)
        .unary<cosf>("float cos(float)")
        .unary<sinf>("float sin(float)")
        .unary<tanf>("float tan(float)")
        .unary<acosf>("float acos(float)")
        .unary<asinf>("float asin(float)")
        .unary<atanf>("float atan(float)")
        .binary<atan2f>("float atan2(float y, float x)")
        .unary<coshf>("float cosh(float)")
        .unary<sinhf>("float sinh(float)")
        .unary<tanhf>("float tanh(float)")
        .unary<logf>("float log(float)")
        .unary<log10f>("float log10(float)")
        .binary<powf>("float pow(float base, float exponent)")
        .unary<sqrtf>("float sqrt(float)")
        .unary<ceilf>("float ceil(float)")
        .unary<fabsf>("float abs(float)")
        .unary<floorf>("float floor(float)")
        .unary<fraction>("float fraction(float)");
}

} // namespace Zorvik
