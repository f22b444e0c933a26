#include "runtime/script/library/DictionaryValue.h"

#include "runtime/script/library/KeepAlive.h"

#include <bit>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace Zorvik {

namespace {

bool isEnum(int typeId) {
    return typeId > asTYPEID_DOUBLE && !(typeId & asTYPEID_MASK_OBJECT);
}

bool isFunction(const asITypeInfo& type) {
    return type.GetFlags() & asOBJ_FUNCDEF;
}

constexpr int HANDLE_BITS = asTYPEID_OBJHANDLE | asTYPEID_HANDLETOCONST;

/// The method of a script class that converts its object to a handle of the type `wanted`, or null. An implicit
/// conversion is preferred, but the script engine asks for explicit and implicit ones alike.
asIScriptFunction* conversionTo(const asITypeInfo& type, int wanted, bool fromConst) {
    asIScriptFunction* found = nullptr;
    for (asUINT i = 0; i < type.GetMethodCount(); ++i) {
        asIScriptFunction* method = type.GetMethodByIndex(i);
        const std::string_view name = method->GetName();
        asDWORD flags = 0;
        const int result = method->GetReturnTypeId(&flags);
        if ((name != "opImplCast" && name != "opCast") || method->GetParamCount() != 0 || flags != asTM_NONE ||
            !(result & asTYPEID_OBJHANDLE) || (result & ~HANDLE_BITS) != (wanted & ~HANDLE_BITS) ||
            ((result & asTYPEID_HANDLETOCONST) && !(wanted & asTYPEID_HANDLETOCONST)) ||
            (fromConst && !method->IsReadOnly()))
            continue;
        if (!found || name == "opImplCast")
            found = method;
    }
    return found;
}

/// Calls a conversion method in a call nested in the running script, and returns the handle it gives with a
/// reference of its own. An exception that the method raises goes to the script that asked.
void* convert(asIScriptEngine& engine, asIScriptFunction& method, void* object) {
    asIScriptContext* active = asGetActiveContext();
    const bool nested = active && active->GetEngine() == &engine && active->PushState() >= 0;
    asIScriptContext* context = nested ? active : engine.CreateContext();
    if (!context)
        return nullptr;
    void* converted = nullptr;
    std::string failure;
    int outcome = asEXECUTION_ERROR;
    if (context->Prepare(&method) >= 0 && context->SetObject(object) >= 0) {
        outcome = context->Execute();
        if (outcome == asEXECUTION_FINISHED) {
            converted = context->GetReturnObject();
            engine.AddRefScriptObject(converted, engine.GetTypeInfoById(method.GetReturnTypeId()));
        } else if (const char* text = context->GetExceptionString(); outcome == asEXECUTION_EXCEPTION && text) {
            failure = text;
        }
    }
    if (!nested) {
        context->Release();
        return converted;
    }
    context->PopState();
    if (outcome == asEXECUTION_ABORTED)
        context->Abort();
    else if (!failure.empty())
        context->SetException(failure.c_str());
    return converted;
}

template <class T>
void write(void* out, T value) {
    std::memcpy(out, &value, sizeof(T));
}

} // namespace

DictionaryValue::DictionaryValue(int64_t number) : value{std::bit_cast<uint64_t>(number)}, typeId(asTYPEID_INT64) {}

DictionaryValue::DictionaryValue(double number) : value{std::bit_cast<uint64_t>(number)}, typeId(asTYPEID_DOUBLE) {}

DictionaryValue::DictionaryValue(asIScriptEngine& engine, const void* reference, int typeId) : typeId(typeId) {
    if (!(typeId & asTYPEID_MASK_OBJECT)) {
        if (typeId != asTYPEID_VOID)
            std::memcpy(&value.bits, reference, engine.GetSizeOfPrimitiveType(typeId));
        return;
    }
    objectType = engine.GetTypeInfoById(typeId);
    objectType->AddRef();
    if (typeId & asTYPEID_OBJHANDLE) {
        std::memcpy(&value.object, reference, sizeof(void*));
        engine.AddRefScriptObject(value.object, objectType);
    } else if (reference) {
        value.object = engine.CreateScriptObjectCopy(const_cast<void*>(reference), objectType);
    }
}

DictionaryValue& DictionaryValue::operator=(DictionaryValue&& other) noexcept {
    DictionaryValue(std::move(other)).swap(*this);
    return *this;
}

DictionaryValue::~DictionaryValue() {
    endReplacements();
    if (!objectType)
        return;
    objectType->GetEngine()->ReleaseScriptObject(value.object, objectType);
    objectType->Release();
}

DictionaryValue DictionaryValue::clone() const {
    if (objectType) {
        // Copying may run script code that replaces this value.
        const KeepAlive original(objectType, value.object);
        const Element object = value;
        return {*objectType->GetEngine(), typeId & asTYPEID_OBJHANDLE ? &object : object.object, typeId};
    }
    DictionaryValue copy;
    copy.value = value;
    copy.typeId = typeId;
    return copy;
}

bool DictionaryValue::get(asIScriptEngine& engine, void* out, int wanted) const {
    if (wanted & asTYPEID_OBJHANDLE)
        return getHandle(engine, static_cast<void**>(out), wanted);
    if (wanted & asTYPEID_MASK_OBJECT) {
        if ((typeId & ~(asTYPEID_OBJHANDLE | asTYPEID_HANDLETOCONST)) != wanted || !value.object)
            return false;
        // The assignment may run script code that replaces or deletes this value, and this with it.
        void* const object = value.object;
        const KeepAlive original(objectType, object);
        engine.AssignScriptObject(out, object, objectType);
        return true;
    }

    if (wanted == typeId) {
        if (wanted != asTYPEID_VOID)
            std::memcpy(out, &value, engine.GetSizeOfPrimitiveType(wanted));
    } else if (wanted == asTYPEID_DOUBLE) {
        write(out, static_cast<double>(toInteger()));
    } else if (wanted == asTYPEID_INT64) {
        write(out, toInteger());
    } else {
        if (isEnum(wanted) && !objectType)
            write(out, static_cast<int32_t>(toInteger()));
        else if (wanted == asTYPEID_BOOL)
            write(out, value.bits != 0 || (objectType && !(typeId & asTYPEID_OBJHANDLE)));
        return false;
    }
    return true;
}

void DictionaryValue::report() const {
    if (objectType && value.object)
        objectType->GetEngine()->GCEnumCallback(value.object);
}

// One chain for each thread that runs scripts.
void DictionaryValue::retire() {
    endReplacements();
    DictionaryValue gone;
    swap(gone);
}

void DictionaryValue::endReplacements() const {
    for (Replacement* replacement = Replacement::innermost; replacement; replacement = replacement->outer)
        if (replacement->value == this)
            replacement->value = nullptr;
}

thread_local DictionaryValue::Replacement* DictionaryValue::Replacement::innermost = nullptr;

DictionaryValue::Replacement::Replacement(const DictionaryValue& value)
    : value(&value), outer(std::exchange(innermost, this)) {}

DictionaryValue::Replacement::~Replacement() {
    innermost = outer;
}

void DictionaryValue::swap(DictionaryValue& other) noexcept {
    std::swap(value, other.value);
    std::swap(objectType, other.objectType);
    std::swap(typeId, other.typeId);
}

bool DictionaryValue::getHandle(asIScriptEngine& engine, void** out, int wanted) const {
    if (!objectType || ((typeId & asTYPEID_HANDLETOCONST) && !(wanted & asTYPEID_HANDLETOCONST)))
        return false;
    asITypeInfo* wantedType = engine.GetTypeInfoById(wanted);
    *out = nullptr;
    // The script engine takes a function's type for a class when asked to cast between the two.
    if (isFunction(*objectType) != isFunction(*wantedType))
        return true;
    // It can't call the conversion methods of a script class for a cast, so they are called here.
    const bool scriptClass = objectType->GetFlags() & asOBJ_SCRIPT_OBJECT;
    if (!scriptClass || !value.object || objectType->DerivesFrom(wantedType) || objectType->Implements(wantedType)) {
        engine.RefCastObject(value.object, objectType, wantedType, out);
        return true;
    }
    asIScriptFunction* conversion = conversionTo(*objectType, wanted, typeId & asTYPEID_HANDLETOCONST);
    if (!conversion)
        return true;
    // The method may replace or delete this value, and this with it.
    void* const object = value.object;
    const KeepAlive original(objectType, object);
    *out = convert(engine, *conversion, object);
    return true;
}

int64_t DictionaryValue::toInteger() const {
    if (typeId == asTYPEID_DOUBLE) {
        const auto number = std::bit_cast<double>(value.bits);
        return std::abs(number) < 0x1p63 ? static_cast<int64_t>(number) : INT64_MIN;
    }
    if (typeId == asTYPEID_INT64 || typeId == asTYPEID_BOOL || isEnum(typeId))
        return visitPrimitive(typeId, value, [](auto number) { return static_cast<int64_t>(number); });
    return 0;
}

} // namespace Zorvik
