/*
 * Gives scripts their numeric constants, random numbers, min and max, and the vector, quaternion
 * and transform types. declareMathTypes() has to run first, since the members registered by
 * registerMathAPI() name one another's types. Members that several types have in common are bound
 * by templates, which fill the type's name into a declaration pattern. Global properties are
 * registered by address, so scripts read and write the variables here directly, and those
 * variables must live as long as the engine does.
 */
#include "script_api/MathAPI.h"

#include "core/math/Transform.h"
#include "core/math/Vector2.h"
#include "runtime/script/ASEngine.h"
#include "script_api/TransformMethods.h"

#include <algorithm>

namespace Zorvik {

namespace {

// A variable template rather than a function, because a property needs an address. Limited
// supplies the limit and T the storage: MAX_OF<int32_t, int16_t> is 32767 held in four bytes,
// which matches a script zInt. Pointing the script at a real int16_t would make it read past the
// end.
template <class T, class Limited = T>
constexpr T MAX_OF = std::numeric_limits<Limited>::max();
// Meant for integer types. For a floating-point Limited, min() is the smallest positive normal
// value and not the most negative one.
template <class T, class Limited = T>
constexpr T MIN_OF = std::numeric_limits<Limited>::min();

// Also serves as the bit mask in nextRandom(), so it has to stay one less than a power of two.
constexpr int32_t RANDOM_MAX = 0x7FFF;

// Scripts may assign to these four.
float maxFloat = MAX_ZFLOAT;
float minFloat = MIN_ZFLOAT;
float infiniteFloat = INF_ZFLOAT;
// Assigning to it changes what scripts read as RAND_MAX but not the range of rand(), which is
// masked with the constant.
int32_t randomMax = RANDOM_MAX;

// Each thread runs its own sequence, starting from 1, so srand() affects only later rand() calls
// on the same thread.
thread_local uint32_t randomState = 1;

/// A seed gives the same numbers on every platform.
int32_t nextRandom() {
    // Unsigned arithmetic wraps at 32 bits, which the sequence relies on; a signed state would
    // overflow with undefined behaviour. From state 1 the new state is 214013 + 2531011 = 2745024.
    randomState = randomState * 214013 + 2531011;
    // The low 16 bits are dropped and the next 15 are returned, so the result lies in 0 to 32767.
    // State 2745024 gives 41.
    return static_cast<int32_t>(randomState >> 16) & RANDOM_MAX;
}

void registerConstants(ScriptGlobals& globals) {
    // The script type must have the same size as the variable behind it. The entries declared
    // const are backed by constants; the three without const point at the writable copies above,
    // so an assignment in a script lasts and is seen by whatever reads them afterwards.
    globals.property("const zUInt MAX_ZUINT", &MAX_OF<uint32_t>)
        .property("const zUInt MIN_ZUINT", &MIN_OF<uint32_t>)
        .property("const zInt MAX_ZINT", &MAX_OF<int32_t>)
        .property("const zInt MIN_ZINT", &MIN_OF<int32_t>)
        .property("const zInt MAX_ZSHORT", &MAX_OF<int32_t, int16_t>)
        .property("const zInt MIN_ZSHORT", &MIN_OF<int32_t, int16_t>)
        .property("const zUInt MAX_ZUSHORT", &MAX_OF<uint32_t, uint16_t>)
        .property("const zUInt MIN_ZUSHORT", &MIN_OF<uint32_t, uint16_t>)
        .property("zFloat MAX_ZFLOAT", &maxFloat)
        .property("zFloat MIN_ZFLOAT", &minFloat)
        .property("zFloat INF_ZFLOAT", &infiniteFloat)
        .property("const zFloat PI", &PI)
        .property("const zFloat TAU", &TAU);
}

/// `pattern` with the type's name in place of each '$'.
std::string withType(std::string_view pattern, std::string_view type) {
    // There is no way to escape a '$': each one is replaced. "$ max($ x, $ y)" with "zInt" becomes
    // "zInt max(zInt x, zInt y)".
    std::string declaration;
    // Both branches have to be string views for the conditional to compile. The view of c is used
    // up by the append before c goes out of scope.
    for (const char c : pattern)
        declaration += c == '$' ? type : std::string_view(&c, 1);
    return declaration;
}

template <class T>
void registerMinMax(ScriptGlobals& globals, const char* type) {
    // std::max and std::min return a reference to one of the lambda's own parameters; the deduced
    // return type is a plain T, so the value is copied out before they vanish. When the arguments
    // don't compare, x is returned: max(1, NaN) is 1, but max(NaN, 1) is NaN.
    globals.function(withType("$ max($ x, $ y)", type), [](T x, T y) { return std::max(x, y); })
        .function(withType("$ min($ x, $ y)", type), [](T x, T y) { return std::min(x, y); });
}

void registerFunctions(ScriptGlobals& globals) {
    // srand() stores the seed as the state itself, so srand(1) restores the starting sequence and
    // the next rand() is 41.
    globals.function("zInt rand()", &nextRandom)
        .function("void srand(uint seed)", [](uint32_t seed) { randomState = seed; })
        .property("zInt RAND_MAX", &randomMax);
    // One overload pair for each numeric type, where the C++ type must have the width and
    // signedness of the script type named beside it.
    registerMinMax<int8_t>(globals, "zByte");
    registerMinMax<uint8_t>(globals, "zUByte");
    registerMinMax<int16_t>(globals, "zShort");
    registerMinMax<uint16_t>(globals, "zUShort");
    registerMinMax<int32_t>(globals, "zInt");
    registerMinMax<uint32_t>(globals, "zUInt");
    registerMinMax<float>(globals, "zFloat");
    registerMinMax<int64_t>(globals, "zInt64");
    registerMinMax<uint64_t>(globals, "zUInt64");
    registerMinMax<double>(globals, "zDouble");
}

/// What `Vector2` and `Vector3` share.
template <class T>
void registerVectorMembers(ScriptClass<T>& type) {
    // Fills the type's name into the pattern, so that each line below serves both vectors: "void
    // min(const $ &in)" becomes "void min(const Vector3 &in)" for Vector3.
    const auto method = [&type](const char* pattern, auto function) {
        type.method(withType(pattern, type.name), function);
    };
    method("void normalize()", &T::normalize);
    method("$ normalized() const", &T::normalized);
    method("zFloat dot(const $ &in) const", &T::dot);
    method("zFloat length() const", &T::length);
    method("zFloat length2() const", &T::length2);
    method("zFloat distance2(const $ &in) const", &T::distance2);
    method("zFloat distance(const $ &in) const", &T::distance);
    method("zFloat angle(const $ &in) const", &T::angle);
    method("void min(const $ &in)", &T::min);
    // T::max has two forms, and overload<> picks one by its parameter list. This one takes a
    // vector and changes the object; the next takes nothing and returns a number.
    method("void max(const $ &in)", overload<const T&>(&T::max));
    method("zFloat max() const", overload<>(&T::max));
    method("zFloat avg() const", &T::avg);
    method("String@+ toString() const", &T::toString);

    // The operators come in a vector and a float form, and scripts choose between them by the type
    // of the right-hand side. The assigning forms return a reference, so their result can be used
    // in a further expression.
    method("$ opAdd(const $ &in) const", overload<const T&>(&T::operator+));
    method("$ opAdd(zFloat) const", overload<float>(&T::operator+));
    method("$& opAddAssign(const $ &in)", overload<const T&>(&T::operator+=));
    method("$& opAddAssign(zFloat)", overload<float>(&T::operator+=));
    method("$ opSub(const $ &in) const", overload<const T&>(&T::operator-));
    method("$ opSub(zFloat) const", overload<float>(&T::operator-));
    method("$& opSubAssign(const $ &in)", overload<const T&>(&T::operator-=));
    method("$& opSubAssign(zFloat)", overload<float>(&T::operator-=));
    // The empty parameter list selects the unary minus among the three operator- forms.
    method("$ opNeg() const", overload<>(&T::operator-));
    // A subtraction, which only an explicit call reaches.
    method("$ opNeg(zFloat) const", overload<float>(&T::operator-));
    method("$ opMul(const $ &in) const", overload<const T&>(&T::operator*));
    method("$ opMul(zFloat) const", overload<float>(&T::operator*));
    method("$& opMulAssign(const $ &in)", overload<const T&>(&T::operator*=));
    method("$& opMulAssign(zFloat)", overload<float>(&T::operator*=));
    method("$ opDiv(const $ &in) const", overload<const T&>(&T::operator/));
    method("$ opDiv(zFloat) const", overload<float>(&T::operator/));
    method("$& opDivAssign(const $ &in)", overload<const T&>(&T::operator/=));
    method("$& opDivAssign(zFloat)", overload<float>(&T::operator/=));
    // AngelScript derives both == and != from opEquals.
    method("bool opEquals(const $ &in) const", &T::operator==);

    // Only the fields both types have; registerVectors() adds z for Vector3.
    type.property("zFloat x", &T::x).property("zFloat y", &T::y);
}

/// What `Vector4` and `Quaternion` share.
template <class T>
void registerVector4Members(ScriptClass<T>& type) {
    // Division goes through lambdas that convert the quotient back to T, so the script gets its
    // own type whatever type v / s yields. The assigning form stores the result in v and returns v
    // itself, not a copy.
    type.method("zFloat length() const", &T::length)
        .method("zFloat length2() const", &T::length2)
        .method("void normalize()", &T::normalize)
        .method("zFloat dot(const Vector4 &in) const", &T::dot)
        .method(withType("$ opDiv(zFloat) const", type.name), [](const T& v, float s) { return T(v / s); })
        .method(withType("$& opDivAssign(zFloat)", type.name), [](T& v, float s) -> T& { return v = T(v / s); })
        .method(withType("bool opEquals(const $ &in) const", type.name), &T::operator==)
        .property("zFloat x", &T::x)
        .property("zFloat y", &T::y)
        .property("zFloat z", &T::z)
        .property("zFloat w", &T::w);
}

void registerVectors(asIScriptEngine& engine) {
    // The first constructor list already names Vector3, whose members are registered only further
    // down. That works because declareMathTypes() has made the type known.
    ScriptClass<Vector2> vector2(engine, "Vector2");
    vector2.constructor<>("void f()")
        .constructor<const Vector3&>("void f(const Vector3& in)")
        .constructor<float, float>("void f(zFloat, zFloat)");
    registerVectorMembers(vector2);

    ScriptClass<Vector3> vector3(engine, "Vector3");
    vector3.constructor<>("void f()")
        .constructor<const Vector3&>("void f(const Vector3& in)")
        .constructor<float, float, float>("void f(zFloat, zFloat, zFloat)")
        .method("Vector3 cross(const Vector3 &in) const", &Vector3::cross)
        .method("bool isZero() const", &Vector3::isZero);
    registerVectorMembers(vector3);
    // Added separately because the shared helper stops at y.
    vector3.property("zFloat z", &Vector3::z);

    ScriptClass<Vector4> vector4(engine, "Vector4");
    vector4.constructor<>("void f()")
        .constructor<float, float, float, float>("void f(zFloat, zFloat, zFloat, zFloat)")
        .constructor<const Vector4&>("void f(const Vector4& in)");
    registerVector4Members(vector4);
}

void registerQuaternion(asIScriptEngine& engine) {
    using Vector = const Vector3&;
    using Rotation = const Quaternion&;
    ScriptClass<Quaternion> type(engine, "Quaternion");
    // The template arguments select the C++ constructor and have to agree with the declaration
    // string in order and type. An up vector left out by the script is built from Vector3(0,0,1),
    // so the three-float Vector3 constructor must stay available to scripts.
    type.constructor<>("void f()")
        .constructor<float, float, float, float>("void f(zFloat x, zFloat y, zFloat z, zFloat w)")
        .constructor<Vector, float>("void f(const Vector3& in axis, zFloat angle)")
        .constructor<Vector, Vector>("void f(const Vector3& in direction, const Vector3& in up = Vector3(0,0,1))")
        .constructor<Rotation, Rotation>("void f(const Quaternion &in a, const Quaternion &in b)");
    registerVector4Members(type);
    // Unary minus is bound to inverse(), so -q in a script is the inverse rotation and not a
    // negation of the four components. Multiplying by a Vector3 yields a Quaternion; rotVector3()
    // is the call that returns a vector. The multiplying assignments return nothing, so unlike
    // those of the vectors they can't be part of a larger expression. invert() changes the object
    // and returns it, while inverse() leaves it alone.
    type.method("void lookAt(const Vector3& in direction, const Vector3& in up = Vector3(0,0,1))", &Quaternion::lookAt)
        .method("void setOrientation(Vector3 axis, zFloat angle)",
                overload<Vector3, float>(&Quaternion::setOrientation))
        .method("void setOrientation(const Quaternion &in swing, const Quaternion &in twist)",
                overload<Rotation, Rotation>(&Quaternion::setOrientation))
        .method("void getOrientation(Vector3 &out axis, zFloat& out angle) const",
                overload<Vector3&, float&>(&Quaternion::getOrientation))
        .method("void getOrientation(Quaternion &out swing, Quaternion &out twist) const",
                overload<Quaternion&, Quaternion&>(&Quaternion::getOrientation))
        .method("void getOrientation(const Vector3 &in axis, Quaternion &out swing, Quaternion &out twist) const",
                overload<Vector, Quaternion&, Quaternion&>(&Quaternion::getOrientation))
        .method("Quaternion slerp(const Quaternion &in to, zFloat t) const", &Quaternion::slerp)
        .method("Quaternion nlerp(const Quaternion &in to, zFloat t) const", &Quaternion::nlerp)
        .method("Quaternion inverse() const", &Quaternion::inverse)
        .method("Quaternion& invert()", &Quaternion::invert)
        .method("Quaternion normalized() const", &Quaternion::normalized)
        .method("Vector3 rotVector3(const Vector3& in) const", &Quaternion::rotVector3)
        .method("String@+ toString() const", &Quaternion::toString)
        .method("Quaternion opNeg() const", &Quaternion::inverse)
        .method("Quaternion opMul(const Quaternion &in) const", overload<Rotation>(&Quaternion::operator*))
        .method("Quaternion opMul(const Vector3 &in) const", overload<Vector>(&Quaternion::operator*))
        .method("void opMulAssign(const Quaternion &in)", [](Quaternion& q, Rotation other) { q *= other; })
        .method("void opMulAssign(const Vector3 &in)", [](Quaternion& q, Vector other) { q *= other; });
}

void registerTransform(asIScriptEngine& engine) {
    using Vector = const Vector3&;
    using Rotation = const Quaternion&;
    ScriptClass<Transform> type(engine, "Transform");
    // The template arguments pick the constructor, with rotation before position and scale last.
    type.constructor<>("void f()")
        .constructor<const Transform&>("void f(const Transform &in)")
        .constructor<Rotation, Vector>("void f(const Quaternion &in rotation, const Vector3 &in position)")
        .constructor<Rotation, Vector, Vector>(
            "void f(const Quaternion &in rotation, const Vector3 &in position, const Vector3 &in scale)")
        .method("bool isIdentity() const", &Transform::isIdentity)
        .method("void invert()", &Transform::invert)
        .method("Transform inverse() const", &Transform::inverse)
        .method("Transform opMul(const Transform &in) const", &Transform::operator*)
        .method("String@+ toString() const", &Transform::toString);
    // AngelScript refuses a second method with the same signature, so the ones added below must
    // not repeat any that this helper registers.
    registerTransformMethods(type);
    // Position and quaternion are returned as const references and change only through their
    // setters. The scale comes from editScale() as a writable reference, so scripts can also
    // change its components in place.
    type.method("void set_position(const Vector3 &in)", overload<Vector>(&Transform::setPosition))
        .method("const Vector3& get_position() const", &Transform::get_position)
        .method("const Quaternion& get_quaternion() const", &Transform::get_quaternion)
        .method("void set_quaternion(const Quaternion& in)", overload<Rotation>(&Transform::setRotation))
        .method("void set_scale(const Vector3 &in)", overload<Vector>(&Transform::setScale))
        .method("Vector3& get_scale() const", &Transform::editScale)
        .method("bool opEquals(const Transform &in) const", &Transform::operator==);
}

} // namespace

void declareMathTypes(asIScriptEngine& engine) {
    // Must be a reference, so that the entries land in the engine's own table and not in a copy.
    auto& kinds = ASEngine::of(engine)->typeKinds;
    // Each declaration's result becomes the key under which the type's kind is stored. Keep the
    // C++ type, the script name and the kind on a line in step, since nothing here checks that
    // they agree. Transform is the one type declared without ValueFields::Floats.
    kinds.insert(declareValueType<Vector2>(engine, "Vector2", ValueFields::Floats), zObjectTypeID::Vector2);
    kinds.insert(declareValueType<Vector3>(engine, "Vector3", ValueFields::Floats), zObjectTypeID::Vector3);
    kinds.insert(declareValueType<Vector4>(engine, "Vector4", ValueFields::Floats), zObjectTypeID::Vector4);
    kinds.insert(declareValueType<Transform>(engine, "Transform"), zObjectTypeID::Transform);
    kinds.insert(declareValueType<Quaternion>(engine, "Quaternion", ValueFields::Floats), zObjectTypeID::Quaternion);
}

void registerMathAPI(asIScriptEngine& engine) {
    // Constants and functions share this one object, while each type below gets a ScriptClass of
    // its own.
    ScriptGlobals globals(engine);
    registerConstants(globals);
    registerFunctions(globals);
    registerVectors(engine);
    registerQuaternion(engine);
    registerTransform(engine);
}

} // namespace Zorvik
