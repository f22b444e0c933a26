// Writes everything that scripts can see as Markdown, by asking a live script engine.
//
//     script_reference OUTPUT.md

#include "runtime/script/ASEngine.h"
#include "runtime/script/ScriptClass.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iostream>
#include <regex>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace Zorvik;
using Lines = std::vector<std::string>;
using Types = std::vector<const asITypeInfo*>;

// The most characters that `wrap` puts on one line, indent included. A single word longer than
// this still gets a line of its own.
constexpr size_t LINE_WIDTH = 110;

// Its terms have to agree with what the code prints: `kindOf` writes the kinds of type, and
// `writeClass` writes "Derives from" and leaves out the inherited members. The text ends with a
// line break, so the one that `writeReference` adds next makes the blank line before the table.
constexpr const char* INTRODUCTION = R"(# Script API reference

<!-- Generated from the engine's own registration by tools/make-script-reference.sh. Don't edit it by hand. -->

Everything that a script can name. How to read it:

- A *reference type* is shared through handles (`T@`) and lives while something holds it. A *value type* is copied.
  An *embedded type* is reached only as a member of another object, and has no handles. It can't be passed to a
  function nor stored, in a `Dictionary` or anywhere else: a script that tries doesn't build.
- `get_x` and `set_x` make a property: `object.position = p` calls `set_position(p)`.
- `opAdd`, `opIndex` and the like are operators.
- A type has all the members of those that it *derives from*; they aren't listed again. Its handles convert to theirs
  by themselves, and back with `cast<T>(handle)`, which gives null for an object of another type.
- An event takes `event += callback` and `event -= callback`.
- Lengths are in metres, angles in radians and times in seconds, except the frame time of `control.stepped`, which is
  in milliseconds (see the [scripting guide](scripting.md#axes-and-units)). A parameter in another unit says so in its
  name, as `periodMs` and `fovDegrees` do. Viewports and the mouse count pixels.
)";

struct Area {
    // Both the heading and the text given to `linkTo`, so that the link's anchor comes from the
    // very words of the heading.
    const char* title;
    /// Its first class, enum and funcdef. Those that the engine declares after one of them belong to the same area.
    std::array<std::string_view, 3> firstTypes;
};

// The order here is the order of the sections, which need not be that in which the engine lists
// the types. The names must match the engine's exactly: a type that isn't found here joins
// whichever area was current before it, without any message.
constexpr Area AREAS[] = {
    {"Strings", {"String"}},
    {"Math", {"Vector2"}},
    {"Control and timers", {"Argument", "zArgumentType", "Action"}},
    {"Windows and the renderer", {"Window"}},
    {"Keyboard, mouse and controllers", {"GameController", "zMouseButton", "KeyCallback"}},
    {"Cameras, lights and viewports", {"Color", "zLightType", "PickingCallback"}},
    {"Scenes and objects", {"Entity", "zEntityType"}},
    {"GUI", {"Label", "zGuiHAlignment"}},
    {"Levels and object factories", {"ObjectFactory"}},
    {"Resources", {"ResourcePool", "zMaterialType"}},
    {"Animation, IK and particles", {"Animation", "zInterpolationMethod", "AnimEndedCallback"}},
    {"Physics", {"CollisionInfo", "zProxyType", "CollisionCallback"}},
    {"Positional sound", {"OpenALContext"}},
    {"Networking", {"iNetMessage", "zNetReliability", "NetMessageCallback"}},
    {"Containers and files", {"weakref"}},
};

// No separator is added while the text is still empty, so empty parts at the start leave no trace:
// "", "a" and "b" joined by ", " give "a, b".
std::string join(std::span<const std::string> parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts)
        text.append(text.empty() ? "" : separator).append(part);
    return text;
}

/// Fills lines with the words, which are not split.
std::string wrap(const Lines& words, const std::string& indent = {}) {
    Lines lines;
    for (const std::string& word : words) {
        // The `>=` leaves room for the space: a line of 100 characters still takes a word of 9,
        // which makes 110, but a word of 10 starts a new line. The indent counts, as it is already
        // part of the line.
        if (lines.empty() || lines.back().size() + word.size() >= LINE_WIDTH)
            lines.push_back(indent + word);
        else
            lines.back() += " " + word;
    }
    return join(lines, "\n") + "\n";
}

// The text has to end with a line break, or the closing fence wouldn't stand on a line of its own.
std::string codeBlock(const std::string& text) {
    return "```angelscript\n" + text + "```\n";
}

// Lower case, hyphens for spaces and no punctuation, as Markdown renderers commonly make anchors:
// "Animation, IK and particles" gives `#animation-ik-and-particles`. Pass the heading just as it
// is written in the document.
std::string linkTo(const std::string& heading) {
    std::string anchor;
    // Unsigned, since `std::isalnum` and `std::tolower` are undefined for negative characters.
    for (const unsigned char c : heading)
        if (std::isalnum(c) || c == '_' || c == ' ')
            anchor += c == ' ' ? '-' : static_cast<char>(std::tolower(c));
    return "[" + heading + "](#" + anchor + ")";
}

/// Without the spaces that the library puts between all the tokens of a default argument.
std::string declarationOf(const asIScriptFunction& function) {
    // The first alternative drops the space after `(` or `-`, and `$1` puts that character back.
    // The second drops the space before a bracket or comma, where `$1` is empty. So `Vector2 ( - 1
    // , 0 )` becomes `Vector2(-1, 0)`. It is static because building a regex is costly and this
    // runs for each function.
    static const std::regex SPACES(R"(([(-]) | (?=[(),]))");
    // The arguments leave out the object's name and the namespace, and keep the names of the
    // parameters.
    return std::regex_replace(function.GetDeclaration(false, false, true), SPACES, "$1");
}

// Events count as classes here too, so callers that don't want them also ask `callbackOf`.
bool isClass(const asITypeInfo& type) {
    return !(type.GetFlags() & (asOBJ_ENUM | asOBJ_FUNCDEF));
}

/// The callback type of an event; null for any other type.
const asITypeInfo* callbackOf(const asITypeInfo& type) {
    const asIScriptFunction* subscribe = type.GetMethodByName("opAddAssign");
    int typeId = 0;
    // An event is known by its shape: no handles, and an `opAddAssign` that takes something.
    // `GetParam` returns a negative code when there is no such parameter.
    if (!isNoHandleType(type) || !subscribe || subscribe->GetParam(0, &typeId) < 0)
        return nullptr;
    // Null for a primitive parameter, which has no type info. `writeArea` reads the funcdef
    // signature of any other result, so it relies on that parameter being a callback.
    return type.GetEngine()->GetTypeInfoById(typeId);
}

// Adds the parameters of a template, as in `Name<T>`. Headings and links use the bare `GetName()`
// instead, so that their anchors agree.
std::string fullNameOf(const asITypeInfo& type) {
    Lines parameters;
    for (asUINT i = 0; i < type.GetSubTypeCount(); ++i)
        parameters.emplace_back(type.GetSubType(i)->GetName());
    return type.GetName() + (parameters.empty() ? "" : "<" + join(parameters, ", ") + ">");
}

const char* kindOf(const asITypeInfo& type) {
    const asDWORD flags = type.GetFlags();
    // Has to come first: an interface also carries the reference flag and would otherwise pass for
    // a reference type.
    if (flags & asOBJ_SCRIPT_OBJECT)
        return "Interface";
    if (isNoHandleType(type))
        return "Embedded type";
    return flags & asOBJ_VALUE ? "Value type" : "Reference type";
}

/// As a script writes it: under the type's name, and without the parameter by which a template learns its type.
std::string constructorOf(const asITypeInfo& type, const asIScriptFunction& function) {
    std::string text = declarationOf(function);
    // Drops the return type and the function's own name, up to the opening bracket: `T@ f(float
    // x)` leaves `float x)`.
    text.erase(0, text.find('(') + 1);
    // The library writes the pattern of an initialization list after the parameters, so `int&in)
    // {repeat T}` becomes `Name<T> = {repeat T}`. The hidden parameter of a template goes along
    // with the rest.
    if (text.find('{') != std::string::npos)
        return fullNameOf(type) + " = " + text.substr(text.find('{'));
    // The hidden parameter comes first. If others follow, it goes together with its comma:
    // `int&in, uint n)` leaves `uint n)`. Alone, it goes up to the bracket: `int&in)` leaves `)`.
    if (type.GetFlags() & asOBJ_TEMPLATE)
        text.erase(0, function.GetParamCount() > 1 ? text.find(", ") + 2 : text.find(')'));
    return fullNameOf(type) + "(" + text;
}

/// What a class offers, sorted into the groups in which it is shown.
struct Members {
    explicit Members(const asITypeInfo& type) {
        for (asUINT i = 0; i < type.GetFactoryCount(); ++i)
            constructors.push_back(constructorOf(type, *type.GetFactoryByIndex(i)));
        for (asUINT i = 0; i < type.GetBehaviourCount(); ++i) {
            asEBehaviours kind{};
            const asIScriptFunction* function = type.GetBehaviourByIndex(i, &kind);
            // The test for a value type keeps the factories of reference types, which the loop
            // above has gathered, from being listed again as constructors.
            if ((kind == asBEHAVE_CONSTRUCT && (type.GetFlags() & asOBJ_VALUE)) || kind == asBEHAVE_LIST_FACTORY)
                constructors.push_back(constructorOf(type, *function));
        }
        for (asUINT i = 0; i < type.GetPropertyCount(); ++i)
            properties.emplace_back(type.GetPropertyDeclaration(i));
        for (asUINT i = 0; i < type.GetMethodCount(); ++i)
            addMethod(type, *type.GetMethodByIndex(i));
    }

    void addMethod(const asITypeInfo& type, const asIScriptFunction& method) {
        const std::string_view name = method.GetName();
        // Null for `void` and primitives. Handles make no difference: a method that returns `T@`
        // finds the same type as one that returns `T`.
        const asITypeInfo* result = type.GetEngine()->GetTypeInfoById(method.GetReturnTypeId());
        const bool mayBeCast = result && (type.GetFlags() & asOBJ_REF);
        // A cast to the type itself must not reach `bases`: the class would count as its own base,
        // and `removeAllOf` would then strip it of all its members.
        if (mayBeCast && result == &type && name.ends_with("Cast"))
            return;
        // The casts are tested before the operators, whose naming they share. Those of value
        // types, or to a primitive, do end up among the operators. The capital after "op" tells
        // `opAdd` from a plain method such as `open`.
        if (mayBeCast && name == "opImplCast")
            bases.push_back(result);
        else if (mayBeCast && name == "opCast")
            derived.push_back(result);
        else if (name.starts_with("get_") || name.starts_with("set_"))
            properties.push_back(declarationOf(method));
        else if (name.starts_with("op") && name.size() > 2 && std::isupper(name[2]))
            operators.push_back(declarationOf(method));
        else
            methods.push_back(declarationOf(method));
    }

    // Whole declarations are compared as text, so a member that differs only in `const` or in a
    // parameter's name counts as missing. A type without members passes for any class.
    [[nodiscard]] bool hasAllOf(const Members& other) const {
        return std::ranges::all_of(INHERITED, [&](auto group) {
            return std::ranges::all_of(other.*group,
                                       [&](auto& line) { return std::ranges::count(this->*group, line); });
        });
    }

    void removeAllOf(const Members& other) {
        for (const auto group : INHERITED)
            std::erase_if(this->*group, [&](auto& line) { return std::ranges::count(other.*group, line); });
    }

    // Where `opImplCast` leads. `writeClass` decides whether each is shown as a base or merely as
    // a conversion.
    Types bases;
    // Where the explicit `opCast` leads.
    Types derived;
    Lines constructors;
    Lines properties;
    Lines methods;
    Lines operators;

    // The groups that are compared with a base. Constructors stay out, since each begins with the
    // name of its own type and wouldn't match.
    static constexpr Lines Members::*INHERITED[] = {&Members::properties, &Members::methods, &Members::operators};
};

/// A sentence that links to the types, or nothing when there are none.
void appendLinks(Lines& words, const char* opening, const Types& types) {
    if (types.empty())
        return;
    words.emplace_back(opening);
    // Taken by reference, so that `&type` is the address of the element in the vector. That of a
    // local copy would never equal the last element's, and the sentence would end with a comma.
    for (const asITypeInfo* const& type : types)
        words.push_back(linkTo(type->GetName()) + (&type == &types.back() ? "." : ","));
}

void writeClass(std::ostream& out, const asITypeInfo& type) {
    const Members all(type);
    // Bases are checked against `all` and removed from `own`. Say a class has a, b and c, one base
    // a and b, and another only a. After the first base `own` holds just c, so a check against it
    // would wrongly turn the second base into a mere conversion.
    Members own = all;
    Types included;
    Types convertible;
    for (const asITypeInfo* base : all.bases) {
        const Members inherited(*base);
        const bool hasAll = all.hasAllOf(inherited);
        (hasAll ? included : convertible).push_back(base);
        if (hasAll)
            own.removeAllOf(inherited);
    }

    Lines summary{kindOf(type) + std::string(".")};
    appendLinks(summary, "Derives from", included);
    appendLinks(summary, "Converts to", convertible);
    appendLinks(summary, "Can be cast to", all.derived);
    out << "\n### " << type.GetName() << "\n\n" << wrap(summary);

    Lines groups;
    for (const auto& [title, lines] : {std::pair{"Construction", &own.constructors},
                                       {"Properties", &own.properties},
                                       {"Methods", &own.methods},
                                       {"Operators", &own.operators}})
        if (!lines->empty())
            groups.push_back("// " + std::string(title) + "\n" + join(*lines, "\n") + "\n");
    // A class that adds nothing to its bases gets only its summary.
    if (!groups.empty())
        out << "\n" << codeBlock(join(groups, "\n"));
}

std::string enumOf(const asITypeInfo& type) {
    Lines values;
    for (asUINT i = 0; i < type.GetEnumValueCount(); ++i) {
        int value = 0;
        const std::string name = type.GetEnumValueByIndex(i, &value);
        // Name, number and comma make one word for `wrap`, so a value is never split over two
        // lines.
        values.push_back(name + " = " + std::to_string(value) + (i + 1 < type.GetEnumValueCount() ? "," : ""));
    }
    return "enum " + std::string(type.GetName()) + " {\n" + wrap(values, "    ") + "}\n";
}

void writeArea(std::ostream& out, const Area& area, const Types& types) {
    std::string enums;
    std::string funcdefs;
    std::string events;
    // Gathered before anything is written, because enums, callbacks and events are shown ahead of
    // the classes, while the list has the classes first.
    for (const asITypeInfo* type : types) {
        if (type->GetFlags() & asOBJ_ENUM)
            enums += enumOf(*type);
        else if (type->GetFlags() & asOBJ_FUNCDEF)
            funcdefs += "funcdef " + declarationOf(*type->GetFuncdefSignature()) + "\n";
        else if (const asITypeInfo* callback = callbackOf(*type))
            events += "| `" + fullNameOf(*type) + "` | `" + declarationOf(*callback->GetFuncdefSignature()) + "` |\n";
    }
    out << "\n## " << area.title << "\n";
    for (const std::string& block : {enums, funcdefs})
        if (!block.empty())
            out << "\n" << codeBlock(block);
    if (!events.empty())
        out << "\n| event | callback |\n| --- | --- |\n" << events;
    for (const asITypeInfo* type : types)
        if (isClass(*type) && !callbackOf(*type))
            writeClass(out, *type);
}

void writeGlobals(std::ostream& out, const asIScriptEngine& engine) {
    std::string typedefs;
    for (asUINT i = 0; i < engine.GetTypedefCount(); ++i) {
        const asITypeInfo& alias = *engine.GetTypedefByIndex(i);
        // The type id is that of the underlying type; the new name comes from the alias itself.
        typedefs += "typedef " + std::string(engine.GetTypeDeclaration(alias.GetTypedefTypeId())) + " " +
                    alias.GetName() + "\n";
    }
    std::string variables;
    for (asUINT i = 0; i < engine.GetGlobalPropertyCount(); ++i) {
        const char* name = nullptr;
        int typeId = 0;
        bool isConst = false;
        // The null skips the namespace, which isn't shown.
        engine.GetGlobalPropertyByIndex(i, &name, nullptr, &typeId, &isConst);
        variables += (isConst ? "const " : "") + std::string(engine.GetTypeDeclaration(typeId)) + " " + name + "\n";
    }
    std::string functions;
    for (asUINT i = 0; i < engine.GetGlobalFunctionCount(); ++i)
        functions += declarationOf(*engine.GetGlobalFunctionByIndex(i)) + "\n";
    out << "\n## Globals\n\n" << codeBlock(typedefs) << "\n" << codeBlock(variables) << "\n" << codeBlock(functions);
}

/// The classes, enums and funcdefs of each of `AREAS`.
std::vector<Types> typesByArea(const asIScriptEngine& engine) {
    // Each kind keeps the engine's order, on which the grouping below depends. Don't sort this
    // list.
    Types types;
    for (asUINT i = 0; i < engine.GetObjectTypeCount(); ++i)
        types.push_back(engine.GetObjectTypeByIndex(i));
    for (asUINT i = 0; i < engine.GetEnumCount(); ++i)
        types.push_back(engine.GetEnumByIndex(i));
    for (asUINT i = 0; i < engine.GetFuncdefCount(); ++i)
        types.push_back(engine.GetFuncdefByIndex(i));

    std::vector<Types> areas(std::size(AREAS));
    // Carries over from one type to the next: after `Window`, classes that no area names stay in
    // "Windows and the renderer" until one such as `GameController` opens another. It also carries
    // over between the kinds, so the first enum and the first funcdef need to be named in `AREAS`,
    // or they land where the kind before them ended.
    size_t current = 0;
    for (const asITypeInfo* type : types) {
        const auto startsHere = [type](const Area& area) {
            return std::ranges::count(area.firstTypes, type->GetName());
        };
        if (const Area* area = std::ranges::find_if(AREAS, startsHere); area != std::end(AREAS))
            current = area - AREAS;
        areas[current].push_back(type);
    }
    return areas;
}

// Sorts the types once, then goes through the areas twice: for the table of contents, and for the
// sections to which it links.
void writeReference(std::ostream& out, asIScriptEngine& engine) {
    // Has to be set before any declaration is asked for, as it makes the library write arrays as
    // templates rather than as `T[]`.
    engine.SetEngineProperty(asEP_EXPAND_DEF_ARRAY_TO_TMPL, true);
    const std::vector<Types> areas = typesByArea(engine);
    out << INTRODUCTION << "\n| area | types |\n| --- | --- |\n| " << linkTo("Globals") << " | |\n";
    for (size_t i = 0; i < areas.size(); ++i) {
        Lines links;
        // Only these get a heading of their own from `writeArea`, so a link to an enum, funcdef or
        // event would lead nowhere.
        for (const asITypeInfo* type : areas[i])
            if (isClass(*type) && !callbackOf(*type))
                links.push_back(linkTo(type->GetName()));
        out << "| " << linkTo(AREAS[i].title) << " | " << join(links, ", ") << " |\n";
    }
    writeGlobals(out, engine);
    for (size_t i = 0; i < areas.size(); ++i)
        writeArea(out, AREAS[i], areas[i]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " OUTPUT.md\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    // The temporary lives until the end of this statement, which keeps its engine alive for the
    // whole call.
    writeReference(out, makeShared<ASEngine>()->getEngine());
    // Closing flushes what is still buffered, so a failure at that point, such as a full disk,
    // shows in the test below. A file that couldn't be opened is caught there too, since the
    // stream stays in its failed state.
    out.close();
    if (!out)
        std::cerr << "Couldn't write " << argv[1] << "\n";
    return out ? 0 : 1;
}
