/*
 * Runs one script against the math, weak reference, array and dictionary registrations with
 * `CallConvention::Generic`, on an engine that the test creates and shuts down itself. Strings and
 * typedefs are declared before the library types, and everything is registered before the module
 * builds. The script leaves a reference cycle behind on purpose. After the run, a garbage
 * collection must bring its `alive` count back to zero, which fails if a registered function leaks
 * a reference.
 */
#include "runtime/script/ScriptClass.h"
#include "runtime/script/library/KeepAlive.h"
#include "runtime/script/library/ScriptLibrary.h"
#include "script_api/StringAPI.h"

#include <gtest/gtest.h>

namespace Zorvik::Test {

namespace {

// `alive` has to stay the first global, because the test reads it by index 0. The node holds
// itself through `links` and `values`, so its count can't reach zero without the collector.
// `numbers` goes from {3, 1} to {3, 1, 2}, sorted {3, 2, 1}, cut to {3, 2}, so 2 is found at index
// 1.
constexpr const char* SCRIPT = R"(
    int alive = 0;

    class Node {
        Node() { ++alive; }
        ~Node() { --alive; }
        Array<Node@> links;
        Dictionary values;
    }

    void test() {
        check(atan2(1, 0) > 1.57f && pow(2, 3) == 8 && fraction(-2.75f) == -0.75f);

        Array<int> numbers = {3, 1};
        numbers.reserve(8);
        numbers.insertLast(2);
        numbers.sortDesc(0, 3);
        numbers.set_length(2);
        check(numbers.get_length() == 2 && numbers.find(2) == 1 && numbers != Array<int>(2, 3));

        Dictionary d = {{"a", 1}};
        d.set("b", 2.5);
        d.set("name", "Ada");
        d["list"] = numbers;
        String name;
        check(d.get("name", name) && name == "Ada" && !d.get("a", name) && double(d["b"]) == 2.5);
        check(cast<Array<int>>(d["list"])[0] == 3 && d.getKeys().length() == 4);

        Node@ node = Node();
        node.links.insertLast(node);
        node.values.set("self", @node);
        weakref<Node> weak(node);
        const_weakref<Node> constant;
        @constant = node;
        check(weak.get() is node && constant is node && constant == weak && alive == 1);
    }
)";

// Works only when called from a script, since the line number comes from the active context.
void check(bool condition) {
    EXPECT_TRUE(condition) << "in line " << asGetActiveContext()->GetLineNumber();
}

// Doesn't look at the message type, so a warning fails the test just as an error does.
void failOnMessage(const asSMessageInfo* message, void*) {
    ADD_FAILURE() << message->row << ": " << message->message;
}

} // namespace

TEST(GenericConventionTest, TheLibraryWorksAndCountsItsReferences) {
    asIScriptEngine& engine = *asCreateScriptEngine();
    engine.SetMessageCallback(asFUNCTION(failOnMessage), nullptr, asCALL_CDECL);
    declareStringAndTypedefs(engine);
    registerStringAPI(engine);
    registerScriptMath(engine, CallConvention::Generic);
    registerScriptWeakRef(engine, CallConvention::Generic);
    registerScriptArray(engine, true, CallConvention::Generic);
    registerScriptDictionary(engine, CallConvention::Generic);
    ScriptGlobals(engine).function("void check(bool)", &check);
    EXPECT_EQ(engine.GetGlobalFunctionByDecl("int abs(int)"), nullptr);
    EXPECT_EQ(engine.GetTypeInfoByDecl("Array<int>")->GetMethodByName("add"), nullptr);

    asIScriptModule& module = *engine.GetModule("Generic", asGM_ALWAYS_CREATE);
    module.AddScriptSection("script", SCRIPT);
    ASSERT_GE(module.Build(), 0);
    asIScriptContext& context = *engine.CreateContext();
    context.Prepare(module.GetFunctionByName("test"));
    EXPECT_EQ(context.Execute(), asEXECUTION_FINISHED) << context.GetExceptionString();
    context.Release();
    Lending::endLoans();

    engine.GarbageCollect();
    // Read before the shutdown, which frees the module and its globals.
    EXPECT_EQ(*static_cast<int*>(module.GetAddressOfGlobalVar(0)), 0);
    engine.ShutDownAndRelease();
}

} // namespace Zorvik::Test
