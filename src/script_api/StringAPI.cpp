/*
 * Registers the script String, the numeric typedefs and the factory behind string literals.
 * declareStringAndTypedefs comes first, since names such as zUInt and String occur in the
 * signatures that registerStringAPI adds. That second step hands one ScriptClass through three
 * functions, for factories, methods and operators. Free functions and lambdas stand in where a
 * script signature differs from the C++ method.
 */
#include "script_api/StringAPI.h"

#include "core/Log.h"
#include "runtime/script/ASEngine.h"
#include "runtime/script/ScriptClass.h"

#include <algorithm>

namespace Zorvik {

namespace {

/// Makes the strings of a script's literals. Each is a `String` of its own.
class ASStringFactory final : public asIStringFactory {
public:
    // `detach` hands the reference over to the engine as a raw pointer. Without it the temporary
    // shared pointer would free the string on return.
    const void* GetStringConstant(const char* characters, asUINT length) override {
        return makeShared<String>(characters, size_t{length}).detach();
    }

    // Gives back the reference that GetStringConstant detached, so it must run exactly once for
    // each constant handed out. The string survives this if others still hold a reference.
    int ReleaseStringConstant(const void* constant) override {
        getRefCount(static_cast<const String*>(constant))->releaseShared();
        return asSUCCESS;
    }

    // Either output may be null. A caller can ask for the length first, make room, and call again
    // for the characters. No terminator is written: "abc" reports 3 and copies three characters.
    int GetRawStringData(const void* constant, char* characters, asUINT* length) const override {
        const auto& text = *static_cast<const String*>(constant);
        if (length)
            *length = text.length();
        if (characters)
            std::copy(text.begin(), text.end(), characters);
        return asSUCCESS;
    }
};

// The engine keeps this address, so the factory has to outlive every engine it is registered with.
// It has no state, so several engines can share it.
ASStringFactory stringFactory;

using Text = const String&;

/// Scripts get the number of characters affected; the last parameter of both is unused.
uint32_t replaceAll(String& text, char from, char to, uint32_t) {
    // The count has to come first, because afterwards the replaced characters can't be told from
    // those that were there before. Turning 'a' into 'o' in "banana" returns 3.
    const auto count = std::count(text.begin(), text.end(), from);
    text.replaceAll(from, to);
    return static_cast<uint32_t>(count);
}

uint32_t removeAll(String& text, char character, uint32_t) {
    // The drop in length is the number removed: "banana" without 'a' goes from 6 to 3, so the
    // result is 3.
    const uint32_t before = text.length();
    text.removeAll(character);
    return before - text.length();
}

/// The terminator can be read, at the length.
char characterAt(Text text, uint32_t index) {
    // For "abc", indices 0 to 3 pass and 4 raises the exception. The index is unsigned, so a
    // script's -1 arrives as 4294967295 and is refused as well.
    if (index <= text.length())
        return text[index];
    // A script exception doesn't unwind the C++ stack, so a value still has to be returned.
    raiseScriptException("Index out of bounds");
    return '\0';
}

// The template arguments select the String constructor, and the text must list the same
// parameters. Separate zUInt and zInt forms let negative numbers keep their sign.
void registerFactories(ScriptClass<String>& string) {
    string.counted()
        .factory<>("String@ f()")
        .factory<Text>("String@ f(const String& in)")
        .factory<Text, Text>("String@ f(const String& in,const String& in)")
        .factory<Text, Text, Text>("String@ f(const String& in,const String& in,const String& in)")
        .factory<Text, Text, Text, Text>(
            "String@ f(const String& in,const String& in,const String& in,const String& in)")
        .factory<Text, Text, Text, Text, Text>(
            "String@ f(const String& in,const String& in,const String& in,const String& in,const String& in)")
        .factory<uint32_t>("String@ f(const zUInt)")
        .factory<int32_t>("String@ f(const zInt)")
        .factory<float>("String@ f(const zFloat)")
        .factory<bool>("String@ f(const bool)");
}

// AngelScript has no char type, so characters travel as int8. Searches begin at index 0 for
// findFirst and at the largest index for findLast unless the script gives a start. The `unused`
// parameters have no default, so scripts must still pass something for them.
void registerMethods(ScriptClass<String>& string) {
    string.method("void fromInt(const zInt)", &String::fromInt)
        .method("void fromUint(const zUInt)", &String::fromUint)
        .method("void fromFloat(const zFloat)", [](String& text, float value) { text.fromFloat(value); })
        .method("void fromBool(const bool)", &String::fromBool)
        .method("zInt toInt() const", &String::toInt)
        .method("zUInt toUint() const", &String::toUint)
        .method("zFloat toFloat() const", &String::toFloat)
        .method("bool toBool() const", &String::toBool)
        .method("zUInt findFirst(int8 character, zUInt start = 0) const", overload<char, uint32_t>(&String::findFirst))
        .method("zUInt findFirst(const String& in text, zUInt start = 0) const",
                [](Text text, Text sought, uint32_t start) { return text.findFirst(sought, start); })
        // With -1 as the default start, every call would get a compiler warning about its sign.
        .method("zUInt findLast(int8 character, zUInt start = 0xFFFFFFFF) const",
                overload<char, uint32_t>(&String::findLast))
        .method("zUInt findLast(const String& in text, zUInt start = 0xFFFFFFFF) const",
                [](Text text, Text sought, uint32_t start) { return text.findLast(sought, start); })
        .method("zUInt replaceAll(int8 from, int8 to, const zUInt unused)", &replaceAll)
        .method("zUInt removeAll(int8 character, const zUInt unused)", &removeAll)
        .method("String@+ subString(zUInt start, zUInt count) const", &String::subString)
        .method("void toLowerCase()", &String::toLowerCase)
        .method("void toUpperCase()", &String::toUpperCase)
        .method("String@+ getLowerCase() const", &String::getLowerCase)
        .method("String@+ getUpperCase() const", &String::getUpperCase)
        .method("int compare(const String& in other, bool caseSensitive)",
                [](Text text, Text other, bool caseSensitive) { return text.compare(other, caseSensitive); })
        .method("zUInt length()", &String::length);
}

// opAdd allocates a new String and leaves both operands alone, while opAddAssign changes the left
// one and returns it, so calls can be chained. AngelScript derives `<` and `>` from the sign of
// opCmp, and `==` from opEquals.
void registerOperators(ScriptClass<String>& string) {
    // Assignment returns a reference: with a handle, the compiler can't make `condition ? "a" : "b"`.
    string
        .method("String@+ opAdd(const String &in) const", [](Text left, Text right) { return new String(left, right); })
        .method("int8 opIndex(zUInt i) const", &characterAt)
        .method("String@+ opAddAssign(const String& in)", [](String& text, Text tail) { return &(text += tail); })
        .method("String@+ opAddAssign(int8)", [](String& text, char tail) { return &(text += tail); })
        .method("String& opAssign(const String& in)", overload<Text>(&String::operator=))
        .method("int opCmp(const String& in)", [](Text left, Text right) { return left.compare(right); })
        .method("bool opEquals(const String &in) const", [](Text left, Text right) { return left == right; });
}

} // namespace

void declareStringAndTypedefs(asIScriptEngine& engine) {
    // Each pair is the alias followed by an AngelScript primitive; RegisterTypedef accepts no
    // object types.
    constexpr std::pair<const char*, const char*> TYPEDEFS[] = {
        {"zFloat", "float"}, {"zUByte", "uint8"}, {"zUShort", "uint16"}, {"zUInt", "uint"},   {"zUInt64", "uint64"},
        {"zByte", "int8"},   {"zShort", "int16"}, {"zInt", "int"},       {"zInt64", "int64"}, {"zDouble", "double"}};
    for (const auto& [alias, type] : TYPEDEFS)
        engine.RegisterTypedef(alias, type);

    // The type id is known only after the declaration. If the engine has no ASEngine, String is
    // still declared and just the entry in typeKinds is left out.
    const int typeId = declareReferenceType(engine, "String");
    if (ASEngine* host = ASEngine::of(engine))
        host->typeKinds.insert(typeId, zObjectTypeID::String);
}

void registerStringAPI(asIScriptEngine& engine) {
    ScriptGlobals(engine).function("void echo(const String& in)", &echo);
    // Only the type name has to exist at this point, so the literal factory can go in before
    // String has any methods.
    engine.RegisterStringFactory("String", &stringFactory);

    ScriptClass<String> string(engine, "String");
    registerFactories(string);
    registerMethods(string);
    registerOperators(string);
}

} // namespace Zorvik
