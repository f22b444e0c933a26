/*
 * Generates a script that passes null wherever the engine's registered API can be given it, and
 * runs that script in a separate process, so that a crash there becomes a verdict and doesn't end
 * the test. `NullCallWriter` does its work in the constructor: it walks the registered types and
 * functions, appends script code to `functions` and lists the functions to run in `cases`.
 * `INSTANCES` supplies objects for the calls. A type that lacks an entry it needs is noted in
 * `missingInstances`, which fails the test before the script is run.
 */
#include "runtime/script/ScriptClass.h"
#include "support/FBXFile.h"
#include "support/MD5Files.h"
#include "support/ReservedPort.h"
#include "support/ScriptFixture.h"
#include "support/ScriptVerdict.h"

#include <algorithm>
#include <map>
#include <set>

namespace Zorvik::Test {

namespace {

/// How a script gets an object of each type that it can't just default-construct, or that would then be too empty to
/// be worth it. The functions and variables are those of NullHandleWorld.as. A template names the instance to test.
const std::map<std::string, std::string> INSTANCES = {
    {"Animation", "walk()"},
    {"AnimationEndedEvent", "animator.animationEnded"},
    {"Array<String@>", "{null, String()}"},
    {"BitmapFont", "font"},
    {"Bone", "bone()"},
    {"Camera", "camera()"},
    {"CharacterProxy", "scene.world.createCharacterProxy()"},
    {"CollisionEvent", "box.proxy.colliding"},
    {"Control", "control"},
    {"ControllerAttachedEvent", "control.Input.controllerAttached()"},
    {"ControllerAxisEvent", "control.Input.controllerAxisMotion(ZCA_LEFTX)"},
    {"ControllerButtonEvent", "control.Input.controllerButtonDown(ZCB_ANY)"},
    {"ControllerDetachedEvent", "control.Input.controllerDetached()"},
    {"ControllerRemappedEvent", "control.Input.controllerRemapped()"},
    {"Deque<String@>", "{null, String()}"},
    {"Entity", "crate()"},
    {"FrameEndedEvent", "animator.frameEnded"},
    {"GuiElement", "Panel(1, 1)"},
    {"IKSolver", "CCDIKSolver()"},
    {"Interpolator<Vector3>", ""},
    {"KeyEvent", "window.Input.keys()"},
    {"KeyStateEvent", "window.Input.keyDown(ZK_a)"},
    {"Label", "Label(font, \"text\")"},
    {"Level", "Level(scene)"},
    {"Light", "PointLight(5)"},
    {"Link", "crate().link"},
    {"List<String@>", "{null, String()}"},
    {"Locator", "locator()"},
    {"Map<String@,String@>", "{{null, null}}"},
    {"Material", "Material()"},
    {"Model", "Cube()"},
    {"MouseButtonEvent", "window.Input.mouseButtonDown(ZMB_ANY)"},
    {"MouseMoveEvent", "window.Input.mouseMove()"},
    {"MouseWheelEvent", "window.Input.mouseWheel()"},
    {"NetworkPeer", "server"},
    {"Object", "hero()"},
    {"ObjectAnimation", "ObjectAnimation(String(\"path\"))"},
    {"OpenALContext", "sound"},
    {"OpenALListener", "sound.getListener()"},
    {"OpenALSource", "sound.createSource()"},
    {"OpenGL4Renderer", "renderer"},
    {"PeerID", "peer"},
    {"PlatformProxy", "scene.world.createPlatformProxy()"},
    {"Projection", "Projection(1, 1, 1, 100)"},
    {"Proxy", "crate().proxy"},
    {"RenderTexture", "RenderTexture(8, 8)"},
    {"Renderer", "renderer"},
    {"Scene", "newScene()"},
    {"Set<String@>", "{null, String()}"},
    {"Skeleton", "hero().skeleton"},
    {"Sound", "pool.getSound(\"../../Assets/Sounds/Chime.ogg\")"},
    {"SpotLight", "SpotLight(1)"},
    {"StepEvent", "scene.stepped"},
    // Of all that takes a text, only `connect` minds what it says: a name would be looked up.
    {"String", "String(\"127.0.0.1\")"},
    {"Surface", "Cube().getSurface(0)"},
    {"Texture", "pool.getTexture(\"../../Assets/Fonts/Sans14.png\")"},
    {"TimerEvent", "timer.elapsed"},
    {"Unordered_map<String@,String@>", "{{null, null}}"},
    {"Unordered_set<String@>", "{null, String()}"},
    {"Vector<String@>", "{null, String()}"},
    {"Window", "window"},
    {"WindowFocusChangedEvent", "window.Input.windowFocusChanged()"},
    {"WindowResizeEvent", "window.Input.windowResize()"},
    {"World", "scene.world"},
    {"const_weakref<String>", ""},
    {"iNetMessage", "Message()"},
    {"iRefObj", "Message()"},
    {"weakref<String>", ""},
};

/// The type id of a `?` parameter.
constexpr int ANY_TYPE = -1;

/// Writes a script that calls everything that can be given a null handle, from what an engine has registered.
///
/// Each member is called with real arguments first, so that the null has something to replace, and then with each
/// handle null in turn and with all of them. What it returns is put to use. A call may raise a script exception.
class NullCallWriter {
public:
    // The order matters. `types` must be complete before `isObtainable` searches it for a method
    // that returns a type, and the callbacks must be written first because they fill `handedOut`,
    // which it also consults.
    explicit NullCallWriter(asIScriptEngine& engine) : engine(engine) {
        for (asUINT i = 0; i < engine.GetObjectTypeCount(); ++i)
            types.push_back(&instantiate(*engine.GetObjectTypeByIndex(i)));
        for (asUINT i = 0; i < engine.GetFuncdefCount(); ++i)
            writeCallback(*engine.GetFuncdefByIndex(i)->GetFuncdefSignature());
        for (const asITypeInfo* type : types)
            writeUse(*type);

        for (asUINT i = 0; i < engine.GetGlobalFunctionCount(); ++i)
            writeCalls(nullptr, *engine.GetGlobalFunctionByIndex(i), engine.GetGlobalFunctionByIndex(i)->GetName());
        for (const asITypeInfo* type : types)
            if (isObtainable(*type))
                writeMembers(*type);
    }

    /// It defines `cases`, the functions to call.
    [[nodiscard]] std::string script() const { return functions + "Array<Action@> cases = {" + cases + "};\n"; }

    /// The types of which an object is needed, but that neither have a default factory nor are in `INSTANCES`.
    std::set<std::string> missingInstances;

private:
    // What the writer needs to know of one parameter to declare a variable for it and to pass that
    // variable on.
    struct Parameter {
        /// Null for a number or a bool.
        const asITypeInfo* type;
        std::string typeName;
        // True for each type that has handles, even if the parameter itself is a plain reference.
        // A null handle is then passed where an object is expected, and the script may get an
        // exception.
        bool mayBeNull;
        // Says whether the parameter is declared as a handle, in which case the argument is
        // written with `@`.
        bool isHandle;
    };

    /// The statements that come before a call, and its arguments.
    struct Arguments {
        // Declares `a0`, `a1` and so on, one for each parameter.
        std::string setUp;
        // For a handle and a number this is `@a0, a1`.
        std::string list;
    };

    // A null `type`, which stands for a number or a bool, has no handles.
    [[nodiscard]] static bool hasHandles(const asITypeInfo* type) {
        return type && (type->GetFlags() & asOBJ_REF) && !isNoHandleType(*type);
    }

    // Includes the subtypes, as in `Array<String@>`, where `GetName` gives just `Array`. The keys
    // of `INSTANCES` must be spelled the same way to be found.
    [[nodiscard]] std::string nameOf(const asITypeInfo& type) const {
        return engine.GetTypeDeclaration(type.GetTypeId());
    }

    // Swaps a template for the instance that `INSTANCES` names, since a bare template can't be
    // used in a script. Other types come back as they are.
    const asITypeInfo& instantiate(const asITypeInfo& type) {
        if (!(type.GetFlags() & asOBJ_TEMPLATE))
            return type;
        const std::string prefix = type.GetName() + std::string("<");
        // The map is sorted, so the first key not below `Map<` is the instance of `Map`, if there
        // is one. The `<` keeps longer names that begin alike from matching. If a template had
        // several entries, the first would be taken.
        const auto entry = INSTANCES.lower_bound(prefix);
        if (entry != INSTANCES.end() && entry->first.starts_with(prefix))
            return *engine.GetTypeInfoByDecl(entry->first.c_str());
        missingInstances.insert(type.GetName());
        return type;
    }

    /// False for a type that is only a name: nothing makes one, returns one or passes one to a callback.
    [[nodiscard]] bool isObtainable(const asITypeInfo& type) const {
        // Type ids differ between an object and a handle to it, but both lead to the same type
        // info, so comparing pointers finds either.
        const auto returnsIt = [&](const asITypeInfo* owner) {
            for (asUINT i = 0; i < owner->GetMethodCount(); ++i)
                if (engine.GetTypeInfoById(owner->GetMethodByIndex(i)->GetReturnTypeId()) == &type)
                    return true;
            return false;
        };
        return !hasHandles(&type) || type.GetFactoryCount() > 0 || handedOut.contains(&type) ||
               std::ranges::any_of(types, returnsIt);
    }

    // Describes the parameters in order, so that an index here is also the number of the variable
    // and of the bit in `nulls`.
    [[nodiscard]] std::vector<Parameter> parametersOf(const asIScriptFunction& function) const {
        std::vector<Parameter> parameters;
        for (asUINT i = 0; i < function.GetParamCount(); ++i) {
            int typeId = 0;
            function.GetParam(i, &typeId);
            // A `?` accepts any type, so a string handle stands in for it. That makes the
            // parameter one that may be null.
            if (typeId == ANY_TYPE)
                typeId = engine.GetTypeIdByDecl("String@");
            const asITypeInfo* type = engine.GetTypeInfoById(typeId);
            parameters.push_back({type, type ? nameOf(*type) : engine.GetTypeDeclaration(typeId), hasHandles(type),
                                  (typeId & asTYPEID_OBJHANDLE) != 0});
        }
        return parameters;
    }

    // Gives the script expression for a real object: the generated callback for a funcdef, the
    // first name of an enum, then the entry in `INSTANCES`, and otherwise a call without
    // arguments. An empty entry also falls through to that call.
    std::string instanceOf(const asITypeInfo& type) {
        const std::string name = nameOf(type);
        if (type.GetFlags() & asOBJ_FUNCDEF)
            return "on" + name;
        if (type.GetFlags() & asOBJ_ENUM)
            return type.GetEnumValueByIndex(0, nullptr);
        if (const auto entry = INSTANCES.find(name); entry != INSTANCES.end() && !entry->second.empty())
            return entry->second;
        // A value type needs no factory, and a template without an entry has already been noted by
        // `instantiate`. The expression is returned in any case, as the test stops on a missing
        // instance before it runs the script.
        if (!(type.GetFlags() & (asOBJ_VALUE | asOBJ_TEMPLATE)) && !type.GetFactoryByDecl((name + "@ f()").c_str()))
            missingInstances.insert(name);
        return name + "()";
    }

    /// Declares a variable that holds a real object, which stays in the world for some frames.
    std::string declare(const asITypeInfo& type, const std::string& variable) {
        // Such a value can be neither null nor kept by handle, so a plain variable is enough.
        if (!hasHandles(&type))
            return nameOf(type) + " " + variable + " = " + instanceOf(type) + "; ";
        // Without the check, an expression that yields null would quietly turn the call with real
        // arguments into another null call.
        return nameOf(type) + "@ " + variable + " = " + instanceOf(type) + "; check(" + variable + " !is null, \"" +
               nameOf(type) + "\"); " + keep(variable);
    }

    // The variable must be a handle. Both the declared objects and the results of calls go through
    // here.
    [[nodiscard]] static std::string keep(const std::string& variable) {
        return "kept.set(nextKey(), @" + variable + "); placeLastKept(); ";
    }

    /// `nulls` has a bit for each parameter that is to be null.
    Arguments argumentsFor(const std::vector<Parameter>& parameters, uint32_t nulls) {
        // There can be at most 32 parameters, because `nulls` has 32 bits. With `nulls` at 2, `a0`
        // gets a real object and `a1` is null.
        Arguments arguments;
        for (size_t i = 0; i < parameters.size(); ++i) {
            const Parameter& parameter = parameters[i];
            const std::string variable = "a" + std::to_string(i);
            // A handle that is declared without a value is null in AngelScript.
            if (nulls & 1U << i)
                arguments.setUp += parameter.typeName + "@ " + variable + "; ";
            else if (parameter.type)
                arguments.setUp += declare(*parameter.type, variable);
            else
                arguments.setUp +=
                    parameter.typeName + " " + variable + (parameter.typeName == "bool" ? " = true; " : " = 1; ");
            // The `@` passes the handle itself. Without it, the script would refer to the object
            // behind it.
            arguments.list += (i > 0 ? ", " : "") + std::string(parameter.isHandle ? "@" : "") + variable;
        }
        return arguments;
    }

    // Writes an empty function that can serve as the callback: `void Action()` becomes `void
    // onAction() {}`, the name that `instanceOf` returns. The empty body only compiles if the
    // callback returns nothing.
    void writeCallback(const asIScriptFunction& signature) {
        std::string declaration = signature.GetDeclaration(false);
        functions += declaration.insert(declaration.find(signature.GetName()), "on") + " {}\n";
        // A number adds a null pointer to the set, which does no harm, as the set is only searched
        // for real types.
        for (const Parameter& parameter : parametersOf(signature))
            handedOut.insert(parameter.type);
    }

    /// A function that calls the methods of an object of the type, with real arguments.
    void writeUse(const asITypeInfo& type) {
        // `writeCall` only puts results to use that are handles, so other types need no such
        // function.
        if (!hasHandles(&type))
            return;
        // The function is named after `GetName`, because the angle brackets of a template instance
        // can't be part of an identifier.
        functions += "void use" + std::string(type.GetName()) + "(" + nameOf(type) + "@ self) {\n";
        for (asUINT i = 0; i < type.GetMethodCount(); ++i) {
            const asIScriptFunction& method = *type.GetMethodByIndex(i);
            const std::vector<Parameter> parameters = parametersOf(method);
            const auto isEmbedded = [](const Parameter& p) { return p.type && isNoHandleType(*p.type); };
            if (std::string_view(method.GetName()).ends_with("Cast") || std::ranges::any_of(parameters, isEmbedded))
                continue;
            const Arguments arguments = argumentsFor(parameters, 0);
            // Each call has its own block, so that `a0` can be declared anew, and its own `try`,
            // so that an exception doesn't skip the methods that follow.
            functions += "    { " + arguments.setUp + "try { self." + method.GetName() + "(" + arguments.list +
                         "); } catch {} }\n";
        }
        functions += "}\n";
    }

    // Objects with handles are made by factories and value types by constructors, which
    // AngelScript lists among the behaviours. Both are called by the name of the type, without an
    // owner.
    void writeMembers(const asITypeInfo& type) {
        for (asUINT i = 0; i < type.GetFactoryCount(); ++i)
            writeCalls(nullptr, *type.GetFactoryByIndex(i), nameOf(type));
        for (asUINT i = 0; (type.GetFlags() & asOBJ_VALUE) && i < type.GetBehaviourCount(); ++i) {
            asEBehaviours kind{};
            if (const asIScriptFunction* function = type.GetBehaviourByIndex(i, &kind); kind == asBEHAVE_CONSTRUCT)
                writeCalls(nullptr, *function, nameOf(type));
        }
        for (asUINT i = 0; i < type.GetMethodCount(); ++i)
            writeCalls(&type, *type.GetMethodByIndex(i), type.GetMethodByIndex(i)->GetName());
    }

    /// `owner` is null for a function that isn't called on an object.
    void writeCalls(const asITypeInfo* owner, const asIScriptFunction& function, std::string callee) {
        const std::vector<Parameter> parameters = parametersOf(function);
        // The set is sorted and starts with 0, so the call with real arguments comes first. It
        // also drops duplicates: a single parameter that may be null gives just 0 and 1.
        std::set<uint32_t> patterns{0};
        uint32_t all = 0;
        // Adds each bit alone and the union of the bits so far. Three such parameters give 0, 1,
        // 2, 3, 4 and 7: the last has all of them null, and 3 is a by-product.
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].mayBeNull)
                patterns.insert({1U << i, all |= 1U << i});
        // Without a parameter that may be null there is nothing to test, so no case is written.
        if (all == 0)
            return;

        // The length of the text so far makes the name unique, since each case adds to it.
        const std::string name = "case" + std::to_string(functions.size());
        cases += (cases.empty() ? "" : ", ") + name;
        // The declaration is printed before the calls, so that the output shows which function was
        // being tested when the process ended.
        functions += "void " + name + "() {\n    echo(\"\"\"" + function.GetDeclaration() + " \"\"\");\n";
        // An owner that can't be held by a handle is named by its expression in each call. Any
        // other is declared once as `self`, so that the calls with null meet the object that has
        // just been given real arguments.
        if (owner && isNoHandleType(*owner)) {
            functions += "    " + instanceOf(*owner) + ";\n";
            callee = instanceOf(*owner) + "." + callee;
        } else if (owner) {
            functions += "    " + declare(*owner, "self") + "\n";
            callee = "self." + callee;
        }
        for (const uint32_t nulls : patterns)
            writeCall(function, callee, argumentsFor(parameters, nulls), nulls != 0);
        functions += "}\n";
    }

    // Writes one call in a block of its own, where an exception is caught so that the remaining
    // patterns still run.
    void writeCall(const asIScriptFunction& function, const std::string& callee, const Arguments& arguments,
                   bool useResult) {
        const int resultId = function.GetReturnTypeId();
        // This is null if the function returns a number or nothing. It is only dereferenced below
        // for a handle, which always has a type.
        const asITypeInfo* result = engine.GetTypeInfoById(resultId);
        const std::string call = callee + "(" + arguments.list + ")";
        functions += "    { " + arguments.setUp;
        // The `use` functions take a handle to a non-const object, so a const result is dropped.
        // If the call throws, `result` stays null and isn't used.
        if (useResult && (resultId & asTYPEID_OBJHANDLE) && !(resultId & asTYPEID_HANDLETOCONST))
            functions += nameOf(*result) + "@ result; try { @result = " + call +
                         "; } catch {} if (result !is null) { " + keep("result") + "use" + result->GetName() +
                         "(result); } }\n";
        else
            functions += "try { " + call + "; } catch {} }\n";
    }

    // Must outlive the writer, as must the type infos that the members below point to, which
    // belong to the engine.
    asIScriptEngine& engine;
    // Holds the registered object types, with each template replaced by its instance.
    std::vector<const asITypeInfo*> types;
    /// The types of the callbacks' parameters.
    std::set<const asITypeInfo*> handedOut;
    // The text only ever grows, which the names of the cases depend on.
    std::string functions;
    // The names of the case functions, separated by commas, as they go into the script's array.
    std::string cases;
};

using NullHandleTest = ScriptTest;

TEST_F(NullHandleTest, NothingInTheApiCrashesOnOne) {
    // Makes the engine spell arrays as `Array<String@>` and not as `String@[]`. It must be set
    // before the writer compares such names with the keys of `INSTANCES`.
    engine().SetEngineProperty(asEP_EXPAND_DEF_ARRAY_TO_TMPL, true);
    const NullCallWriter writer(engine());
    // This has to be fatal: a missing instance leaves a call in the script that has no matching
    // factory.
    ASSERT_EQ(writer.missingInstances, std::set<std::string>()) << "Add these to INSTANCES";

    // Stays in scope until the process has been judged, so the reservation lasts as long as the
    // script may use the port.
    const ReservedPort port;
    // The included file and the constants provide the names that the generated code and the
    // entries of `INSTANCES` refer to.
    std::string script = "#include \"" + sourcePath("tests/script_api/NullHandleWorld.as") + "\"\n";
    script += "const uint PORT = " + std::to_string(port.number()) + ";\n";
    script += "const String HERO = \"" + MD5Files().write(directory) + "\";\n";
    script += "const String ASSORTED = \"" + directory.write("assorted.fbx", assortedFBXFile().binary()) + "\";\n";
    script += writer.script();
    ScriptProcess process(directory.write("calls.as", script));
    EXPECT_EQ(judgeScriptTest(process), "") << process.output();
}

} // namespace

} // namespace Zorvik::Test
