/*
 * Compares the declarations that scripts see with the C++ types recorded when they were bound, and
 * collects a line of text for each disagreement. A checker goes through the registry's functions,
 * then its properties, and last through the engine's own lists to find functions whose ids it
 * hasn't met. For one value, the way of passing is judged first, then the type, and for classes
 * the inheritance. Inheritance is read from the type information of the Itanium C++ ABI, so this
 * needs a compiler that follows it.
 */
#include "runtime/script/BindingCheck.h"

#include "core/Delegate.h"
#include "runtime/script/BindingRegistry.h"
#include "runtime/script/ScriptClass.h"

#include <cxxabi.h>

#include <algorithm>
#include <set>

namespace Zorvik::Test {

namespace {

using Form = NativeType::Form;
using Kind = NativeType::Kind;

/// The type id of a `?` parameter.
constexpr int ANY_TYPE = -1;

/// Whether a pointer to `derived` is also, unchanged, a pointer to `base`.
bool startsWith(const std::type_info& derived, const std::type_info& base) {
    // By name, because the type information of a class that is only declared is local to its file.
    if (std::string_view(derived.name()) == base.name())
        return true;
    // This kind of type information stands for a single, public, non-virtual base at offset zero,
    // so no offset needs checking before going on to the base.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&derived))
        return startsWith(*single->__base_type, base);
    // With several bases, only a non-virtual one at offset 0 shares the address of the object. For
    // `struct Node : zRefBase, Tagged`, a pointer to Node serves as one to zRefBase, but Tagged
    // lies further in and is refused. A class without bases has neither kind of information and
    // ends here with false.
    const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(&derived);
    return several && std::any_of(several->__base_info, several->__base_info + several->__base_count, [&](auto& info) {
               return !info.__is_virtual_p() && info.__offset() == 0 && startsWith(*info.__base_type, base);
           });
}

// The argument must describe a pointer type, because the cast is unchecked. Going through the
// pointer allows classes that are only declared, for which `typeid` of the class itself wouldn't
// compile.
const std::type_info& pointee(const std::type_info& pointer) {
    return *static_cast<const abi::__pbase_type_info&>(pointer).__pointee;
}

// The kind is tested first, so that `pointerType` is read for classes alone.
bool isPointerTo(const NativeType& native, const std::type_info& type) {
    return native.kind == Kind::Class && startsWith(pointee(*native.pointerType), type);
}

// The direction in which a value travels: objects and parameters go to native code, results and
// properties to scripts. It decides which of two related classes may be the derived one.
enum class Flow { ToNative, ToScript };

// Meant for a single run: the recorded ids and the mismatches are never cleared, so a second run
// would report everything twice.
class Checker {
public:
    explicit Checker(asIScriptEngine& engine) : engine(engine), registry(BindingRegistry::of(engine)) {}

    std::vector<std::string> run() {
        for (const auto& function : registry.functions)
            checkFunction(function);
        for (const auto& property : registry.properties)
            checkProperty(property);
        // Must come after the functions have been checked, since that is what fills the set of
        // recorded ids.
        findUnrecorded();
        return mismatches;
    }

private:
    [[nodiscard]] bool sameClass(const std::string& scriptName, const NativeType& native, Flow flow) const {
        if (native.kind != Kind::Class)
            return false;
        // Looks a template up by its bare name, so `Array<T>` is found as `Array`. Without a `<`,
        // the whole name is used.
        const auto known = registry.classes.find(scriptName.substr(0, scriptName.find('<')));
        // A name without a recorded C++ class gives nothing to compare with, so any class passes.
        if (known == registry.classes.end())
            return true;
        const std::type_info& declared = pointee(*known->second);
        const std::type_info& actual = pointee(*native.pointerType);
        // C++ may take a base of what the script passes, and may return something derived from
        // what the script expects. A parameter by value must be the same class both ways, because
        // a base taken by value would keep just a part of the object.
        const bool sliced = native.form == Form::Value && !startsWith(actual, declared);
        return flow == Flow::ToNative ? startsWith(declared, actual) && !sliced : startsWith(actual, declared);
    }

    /// Compares what is passed, however it is passed.
    [[nodiscard]] bool sameType(int typeId, const NativeType& native, Flow flow) const {
        if (typeId == asTYPEID_VOID)
            return native.kind == Kind::Void;
        if (typeId == asTYPEID_BOOL)
            return native.kind == Kind::Bool;
        const asITypeInfo* type = engine.GetTypeInfoById(typeId);
        // An id without object bits is a primitive or an enum. The engine numbers the primitives
        // in ascending order, signed, unsigned, then floating-point, and gives enums ids above
        // double.
        if (!(typeId & asTYPEID_MASK_OBJECT)) {
            const bool isEnum = typeId > asTYPEID_DOUBLE;
            // An id for uint16 is at least that of uint8 but below float, which makes it unsigned.
            // An enum comes out as Float here, which does no harm because the kind is ignored for
            // enums below.
            const Kind kind = typeId >= asTYPEID_FLOAT   ? Kind::Float
                              : typeId >= asTYPEID_UINT8 ? Kind::Unsigned
                                                         : Kind::Signed;
            const bool integer =
                native.kind == Kind::Enum || native.kind == Kind::Signed || native.kind == Kind::Unsigned;
            const bool kindFits =
                isEnum ? integer : native.kind == kind || (native.kind == Kind::Enum && kind != Kind::Float);
            // float and double share one kind, as do integers of different widths, so the size is
            // what tells them apart.
            return kindFits && native.size == engine.GetSizeOfPrimitiveType(typeId);
        }
        // A function handle reaches C++ either as a shared Delegate or as the engine's own
        // function object.
        if (type->GetFlags() & asOBJ_FUNCDEF)
            return isPointerTo(native, native.form == Form::Shared ? typeid(Delegate) : typeid(asIScriptFunction));
        // Classes written in script have no C++ class of their own; native code sees them all as
        // the engine's script object.
        if (type->GetFlags() & asOBJ_SCRIPT_OBJECT)
            return isPointerTo(native, typeid(asIScriptObject));
        return sameClass(type->GetName(), native, flow);
    }

    [[nodiscard]] bool fits(int typeId, asDWORD modifiers, const NativeType& native, Flow flow, bool adapted) const {
        const bool isAddress = native.form == Form::Reference || native.form == Form::Pointer;
        const bool isHandle = typeId & asTYPEID_OBJHANDLE;
        // The constant has both the in and the out bit set, so this is true for every kind of
        // reference.
        if (modifiers & asTM_INOUTREF) {
            if (!isAddress)
                return false;
            // Templates take their elements, their type and their lists as plain addresses, and the collector
            // passes the engine likewise.
            if (native.kind == Kind::Void || isPointerTo(native, typeid(asITypeInfo)) ||
                isPointerTo(native, typeid(asIScriptEngine)))
                return true;
            // Equality with the out bit alone picks `&out`, through which C++ writes its answer; a
            // const target couldn't take it.
            const bool written = flow == Flow::ToNative && (modifiers & asTM_INOUTREF) == asTM_OUTREF;
            if (written && native.isConst)
                return false;
            // A handle passed by reference is a pointer to a pointer in C++. The class behind it
            // isn't compared.
            return isHandle ? native.kind == Kind::Pointer : sameType(typeId, native, flow);
        }
        if (isHandle) {
            const bool isPointer = native.form == Form::Pointer || native.form == Form::Owned;
            // An adapted call converts the handle itself, so C++ may then take a reference or a
            // SharedPtr. Without an adapter it has to be a pointer.
            return (isPointer || adapted) && (native.kind == Kind::Void || sameType(typeId, native, flow));
        }
        return native.form == Form::Value && sameType(typeId, native, flow);
    }

    /// Whether a counted type is named without a handle, as if it could lie inside another object.
    [[nodiscard]] bool isUncountedUse(int typeId) const {
        const asITypeInfo* type = engine.GetTypeInfoById(typeId);
        return type && isCountedType(*type) && !(typeId & asTYPEID_OBJHANDLE);
    }

    void checkFunction(const BindingRegistry::Function& bound) {
        // Comes before the check of the signature, so that a function bound without one still
        // counts as registered by the helper.
        recorded.insert(bound.id);
        if (!bound.signature)
            return;
        const asIScriptFunction& function = *engine.GetFunctionById(bound.id);
        const auto report = [&](const std::string& what) {
            mismatches.push_back(bound.owner + " \"" + function.GetDeclaration(false) + "\": " + what);
        };

        auto parameters = bound.signature->parameters;
        // The object is the first C++ parameter but has no place in the script's list, so it is
        // checked on its own and removed to line the rest up.
        if (bound.takesObject) {
            if (!sameClass(bound.owner, parameters.front(), Flow::ToNative))
                report("the object differs");
            parameters = parameters.subspan(1);
        }
        checkParameters(function, parameters, bound.adapted, report);

        asDWORD modifiers = 0;
        const int typeId = function.GetReturnTypeId(&modifiers);
        const NativeType& result = bound.signature->result;
        if (!fits(typeId, modifiers, result, Flow::ToScript, bound.adapted))
            report("the result differs");
        // The types may well match here, as with a `const String&` getter declared the same way,
        // so `fits` alone would let it pass.
        if ((modifiers & asTM_INOUTREF) && result.isConst && isUncountedUse(typeId))
            report("scripts count references to the result, which a field can't bear");
        // A function that belongs to a type yet takes no object is a factory.
        const bool isFactory = !bound.takesObject && !bound.owner.empty();
        if (isFactory && result.form == Form::Pointer && isCountedType(*engine.GetTypeInfoById(typeId)))
            report("the factory of a counted type must return a SharedPtr");
    }

    void checkParameters(const asIScriptFunction& function, std::span<const NativeType> parameters, bool adapted,
                         const auto& report) const {
        // Counts C++ parameters, while `i` counts the script's. They drift apart because `?`
        // becomes two, an address and an int type id: for `(int, ?&in, int)` this goes 0, 1, 3, 4.
        size_t next = 0;
        for (asUINT i = 0; i < function.GetParamCount(); ++i) {
            int typeId = 0;
            asDWORD modifiers = 0;
            function.GetParam(i, &typeId, &modifiers);
            const size_t width = typeId == ANY_TYPE ? 2 : 1;
            // Stops here, since further comparison would read past the end of the span. Other
            // differences don't stop the loop, so each wrong parameter gets its own line.
            if (next + width > parameters.size())
                return report("too few C++ parameters");
            const NativeType& native = parameters[next];
            const bool good = typeId == ANY_TYPE
                                  ? !adapted && native.form == Form::Pointer &&
                                        fits(asTYPEID_INT32, 0, parameters[next + 1], Flow::ToNative, false)
                                  : fits(typeId, modifiers, native, Flow::ToNative, adapted);
            if (!good)
                report("parameter " + std::to_string(i) + " differs");
            next += width;
        }
        if (next < parameters.size())
            report("too many C++ parameters");
    }

    void checkProperty(const BindingRegistry::Property& bound) {
        const char* name = nullptr;
        int typeId = 0;
        // The index counts within the global properties or within those of the owner, so the empty
        // owner decides which list to ask.
        if (bound.owner.empty())
            engine.GetGlobalPropertyByIndex(bound.index, &name, nullptr, &typeId);
        else
            engine.GetTypeInfoByDecl(bound.owner.c_str())->GetProperty(bound.index, &name, &typeId);
        // A property is judged like a value handed to the script. A counted type as a plain field
        // is refused even if the classes agree.
        if (!fits(typeId, 0, bound.type, Flow::ToScript, false) || isUncountedUse(typeId))
            mismatches.push_back(bound.owner + " \"" + name + "\": the property differs");
    }

    void findUnrecorded() {
        const auto expectRecorded = [this](const asIScriptFunction* function) {
            // A method of an interface has no C++ side.
            if (function->GetFuncType() != asFUNC_INTERFACE && !recorded.contains(function->GetId()))
                mismatches.push_back(std::string(function->GetDeclaration()) + ": not registered by the helper");
        };
        // Covers global functions, methods and factories. Constructors and other behaviours are
        // not looked at here.
        for (asUINT i = 0; i < engine.GetGlobalFunctionCount(); ++i)
            expectRecorded(engine.GetGlobalFunctionByIndex(i));
        for (asUINT t = 0; t < engine.GetObjectTypeCount(); ++t) {
            const asITypeInfo* type = engine.GetObjectTypeByIndex(t);
            for (asUINT i = 0; i < type->GetMethodCount(); ++i)
                expectRecorded(type->GetMethodByIndex(i));
            for (asUINT i = 0; i < type->GetFactoryCount(); ++i)
                expectRecorded(type->GetFactoryByIndex(i));
        }
    }

    asIScriptEngine& engine;
    const BindingRegistry& registry;
    std::set<int> recorded;
    // Lines stand in the order functions, properties, unrecorded functions, and within each in the
    // order of the lists; a test compares them in that order.
    std::vector<std::string> mismatches;
};

} // namespace

std::vector<std::string> findBindingMismatches(asIScriptEngine& engine) {
    return Checker(engine).run();
}

} // namespace Zorvik::Test
