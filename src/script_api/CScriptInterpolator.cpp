/*
 * Backs the script template `Interpolator<T>` with one C++ class for its four element types.
 * `acceptElement` refuses other types when a script names the template, `create` fixes the element
 * type for the object's life, and `interpolate` computes into the object and returns the address
 * of its result.
 */
#include "script_api/CScriptInterpolator.h"

#include "animation/Bezier.h"
#include "runtime/script/ScriptClass.h"

#include <optional>
#include <variant>

namespace Zorvik {

namespace {

class CScriptInterpolator : public zRefBase {
public:
    /// Which alternative it holds is the element type.
    using Element = std::variant<float, double, Vector3, Quaternion>;

    explicit CScriptInterpolator(const Element& element) : result(element) {}

    /// The points are of the element type, and so is the result, which lasts until the next call.
    template <class... Points>
    const void* interpolate(float t, const Points*... points) {
        // The visit recovers the element type from the alternative held, and the untyped script
        // addresses are cast to it. Assigning to `value` keeps that alternative.
        return std::visit(
            [&]<class T>(T& value) -> const void* {
                value = bezier(t, *static_cast<const T*>(points)...);
                return &value;
            },
            result);
    }

private:
    Element result;
};

// Only the type of the returned value matters: `0.0f` selects float and `0.0` selects double.
std::optional<CScriptInterpolator::Element> elementOf(const asITypeInfo& instance) {
    const int typeId = instance.GetSubTypeId();
    if (typeId == asTYPEID_FLOAT)
        return 0.0f;
    if (typeId == asTYPEID_DOUBLE)
        return 0.0;

    // By id, because a script may have a class of the same name in a namespace.
    const asIScriptEngine& engine = *instance.GetEngine();
    if (typeId == engine.GetTypeIdByDecl("::Vector3"))
        return Vector3();
    if (typeId == engine.GetTypeIdByDecl("::Quaternion"))
        return Quaternion();
    return std::nullopt;
}

bool acceptElement(asITypeInfo* instance, bool& dontGarbageCollect) {
    // An interpolator holds plain values and no handles, so it can't be part of a reference cycle.
    dontGarbageCollect = true;
    return elementOf(*instance).has_value();
}

SharedPtr<CScriptInterpolator> create(asITypeInfo* instance) {
    // Dereferenced without a check, since `acceptElement` has already refused types that have no
    // element.
    return makeShared<CScriptInterpolator>(*elementOf(*instance));
}

} // namespace

void declareInterpolator(asIScriptEngine& engine) {
    engine.RegisterObjectType("Interpolator<class T>", 0, asOBJ_REF | asOBJ_TEMPLATE);
}

void registerInterpolator(asIScriptEngine& engine) {
    // AngelScript passes the template instance as the hidden `int&in`. Each `void` below stands
    // for one control point.
    ScriptClass<CScriptInterpolator>(engine, "Interpolator<T>")
        .templateCallback("bool f(int&in, bool&out)", &acceptElement)
        .factory("Interpolator<T>@ f(int&in)", &create)
        .counted()
        .method("const T& interpolate(zFloat t, const T &in a, const T &in b)",
                &CScriptInterpolator::interpolate<void, void>)
        .method("const T& interpolateQuadratic(zFloat t, const T &in a, const T &in b, const T &in c)",
                &CScriptInterpolator::interpolate<void, void, void>)
        .method("const T& interpolateCubic(zFloat t, const T &in a, const T &in b, const T& in c, const T& in d)",
                &CScriptInterpolator::interpolate<void, void, void, void>);
}

} // namespace Zorvik
