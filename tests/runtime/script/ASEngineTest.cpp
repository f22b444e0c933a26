/*
 * Runs small scripts through the host engine and compares results, return values and log lines
 * with what is expected. Most tests build or run a script with the fixture's helpers and then read
 * the log, which the steps of one test share, so their order matters. The fixture adds two script
 * functions: one calls from a running script back into the same host, the other throws a C++
 * exception into it. Nested calls and unwinding are driven through these two.
 */
#include "runtime/script/ASEngine.h"

#include "core/Argument.h"
#include "core/ZorvException.h"
#include "core/math/Vector3.h"
#include "runtime/script/ScriptClass.h"
#include "support/ScriptFixture.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace Zorvik::Test {

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class ASEngineTest : public ScriptTest {
protected:
    ASEngineTest() {
        ScriptGlobals(engine())
            .function("bool callBack(const String &in, int argumentCount = 0)", &callBack)
            .function("void throwFromCpp()", [] { throw ZorvException("from C++"); });
    }

    // There is an active context only while a script runs, so this works when a script calls it,
    // not from a test body. The single argument is the int 1: a count of 0 passes nothing, 1
    // passes it, and a larger count would read past the local.
    static bool callBack(const String& declaration, int argumentCount) {
        const Argument argument(1);
        return ASEngine::of(*asGetActiveContext()->GetEngine())->execute(declaration, &argument, argumentCount);
    }

    /// Sends `value` through a script function that returns its argument.
    Argument roundTrip(const std::string& type, const Argument& value) {
        // The text serves twice: as the head of the function that is built and as the key by which
        // it is found. For `int` it is `int same(int x)`.
        const std::string declaration = type + " same(" + type + " x)";
        EXPECT_TRUE(build(declaration + " { return x; }"));
        Argument result;
        // The caller chooses the kind in which the result is delivered, so it must be set before
        // the call.
        result.type = value.type;
        EXPECT_TRUE(host->execute(declaration, &value, 1, &result)) << type;
        return result;
    }
};

} // namespace

TEST_F(ASEngineTest, CompilerMessagesGiveFileRowAndColumn) {
    // The columns count from 1 and include the indentation: `1.5` starts at column 11 of row 2 and
    // `missing` at column 5 of row 3. Rows belong to the included file, not to the main script
    // that pulls it in.
    directory.write("parts/bad.as", "void bad() {\n  int i = 1.5;\n    missing();\n}\n");
    const std::string main = directory.write("main.as", "#include \"parts/bad.as\"\n");
    const std::string in = "In " + directory.path("parts/bad.as") + ": ";

    EXPECT_FALSE(host->load(main));

    EXPECT_THAT(log.lines(),
                ElementsAre("ASEngine: Loading script file: " + main, in + "Compiling void bad() at row: 1 col: 1",
                            "WARNING - " + in + "Implicit conversion of value is not exact at row: 2 col: 11",
                            "ERROR - " + in + "No matching symbol 'missing' at row: 3 col: 5",
                            "ERROR - Error building script files. Check your Angelscript script code and try again."));
}

TEST_F(ASEngineTest, MissingFileOrFunctionFails) {
    // Nothing has been loaded yet, so even the lookup has no script to search; the call must fail
    // rather than crash.
    EXPECT_FALSE(host->execute("void test()"));
    EXPECT_TRUE(run(""));
    EXPECT_FALSE(host->execute("void absent()"));
    EXPECT_THAT(log.lines(), ElementsAre("WARNING - ASEngine: Specified script function could not be found"));

    EXPECT_FALSE(host->load(directory.path("absent.as")));
    EXPECT_TRUE(log.contains("ERROR - ASEngine: Error loading script file!"));
    // The earlier run left a `void test()` behind. After the failed load it must no longer be
    // callable.
    EXPECT_FALSE(host->execute("void test()"));
}

// The library's builder would wait for ever for a writer to the FIFO.
TEST_F(ASEngineTest, OnlyRegularFilesAreBuilt) {
    const std::string pipe = directory.path("pipe.as");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    directory.write("parts/there.as", "int x = 5;\n");
    // Both includes name one file in different spellings. Building it twice would declare `x`
    // twice, so a successful load shows that the paths were recognised as equal.
    const std::string main = directory.write(
        "main.as", "#include \"parts/../parts/there.as\"\n#include \"parts/there.as\"\nint f() { return x; }\n");
    EXPECT_TRUE(host->load(main)) << testing::PrintToString(log.lines());

    // The pipe is tried both as an include and as the main script. The log is cleared in each
    // round so that the message of the first can't satisfy the second.
    for (const std::string& script : {directory.write("includer.as", "#include \"pipe.as\"\n"), pipe}) {
        log.clear();
        EXPECT_FALSE(host->load(script));
        EXPECT_TRUE(log.contains("Failed to open script file '" + pipe + "': it is not a regular file")) << script;
    }
}

TEST_F(ASEngineTest, EveryKindOfArgumentGoesInAndComesBack) {
    // The values need the full width and the right signedness of their type: 250 doesn't fit an
    // int8, 60000 an int16, 4'000'000'000 an int, and the 64-bit ones lie close to their limits.
    const std::pair<const char*, Argument> numbers[] = {{"int8", int8_t{-3}},
                                                        {"uint8", uint8_t{250}},
                                                        {"int16", int16_t{-30000}},
                                                        {"uint16", uint16_t{60000}},
                                                        {"int", -2'000'000'000},
                                                        {"uint", 4'000'000'000u},
                                                        {"float", 1.5f},
                                                        {"int64", INT64_MIN + 5},
                                                        {"uint64", UINT64_MAX - 5},
                                                        {"double", 1.0 / 3}};
    // Compares the whole 64-bit slot for every type, so floating-point numbers must come back bit
    // for bit and narrow ones without stray upper bytes.
    for (const auto& [type, number] : numbers)
        EXPECT_EQ(roundTrip(type, number).value.asUInt64, number.value.asUInt64) << type;

    const auto text = makeShared<String>("counted");
    EXPECT_EQ(roundTrip("String@", text).reference, text);
    EXPECT_EQ(roundTrip("String@", Argument::byAddress(text.get())).address, text.get());
    EXPECT_FALSE(roundTrip("String@", SharedPtr<String>()).reference);
    // The handles of the calls above are gone by now. A higher count would mean that a pass
    // through the script leaked a reference, a lower one that it released too many.
    EXPECT_EQ(text.useCount(), 1u);
}

TEST_F(ASEngineTest, UnknownKindsAreSkippedAndWrongOnesRefused) {
    ASSERT_TRUE(build("int f(int a, Vector3 v) { check(a == 0 && v == Vector3(1, 2, 3)); return 1; }"));
    const Vector3 vector(1, 2, 3);
    Argument arguments[] = {7, Argument::byAddress(&vector)};
    Argument result = 9;
    // Gives the first argument and the result a kind that the engine doesn't handle. The script
    // then sees 0 instead of 7, the vector still reaches the second parameter, and the result
    // keeps its 9 although the function returns 1.
    arguments[0].type = result.type = zArgumentType{12};

    EXPECT_TRUE(host->execute("int f(int, Vector3)", arguments, 2, &result));
    EXPECT_EQ(result.value.asInt, 9);
    // A double where the script expects a Vector3 is refused before the function runs. The message
    // counts arguments from 0, so the second one is "Argument 1".
    arguments[1] = 1.5;
    EXPECT_FALSE(host->execute("int f(int, Vector3)", arguments, 2));

    EXPECT_THAT(log.errors(),
                ElementsAre("getFunctionReturnValue: What the butt?!",
                            "ASEngine: parameter error in function: int f(int, Vector3)\n\nArgument 1 is Invalid"));
}

TEST_F(ASEngineTest, ExceptionGivesFunctionAndLineAndTheEngineGoesOn) {
    ASSERT_TRUE(build("int divide(int by) {\n return 1 / by; }\nvoid outer() { divide(0); }\n"
                      "void native() { throwFromCpp(); }\nvoid fine() { check('a' == 97); }"));

    EXPECT_FALSE(call("void outer()"));
    EXPECT_FALSE(call("void native()"));
    // Runs after two failed calls to show that they left the engine usable.
    EXPECT_TRUE(call("void fine()"));

    EXPECT_THAT(log.lines(), ElementsAre("Error in function: int divide(int) Line nr: 2",
                                         "WARNING - Exception while running script: Divide by zero",
                                         "Error in function: void native() Line nr: 4",
                                         "WARNING - Exception while running script: from C++"));
}

TEST_F(ASEngineTest, OuterCallSurvivesWhateverANestedOneDoes) {
    // The three nested calls succeed, fail on a null handle, and are refused for one argument too
    // many. The refused one must not run, so `calls` stays at 1, and `local` shows that the outer
    // frame is untouched.
    EXPECT_TRUE(run(R"as(
        int local = 5;
        check(callBack("void count()") && !callBack("void fail()") && !callBack("void count()", 1));
        check(local == 5 && calls == 1);
        echo("finished");
    )as",
                    "int calls; void count() { ++calls; } void fail() { String@ none; none.length(); }"));

    EXPECT_EQ(log.lines().back(), "finished");
}

TEST_F(ASEngineTest, EndlessNestingRaisesAnException) {
    // Each level calls `test` again until the limit is hit. The script ignores the false that the
    // innermost call returns, so the levels above end normally and there is one warning, not one
    // per level. The result of the run is therefore not checked.
    run(R"as(callBack("void test()");)as");
    EXPECT_THAT(log.warnings(), ElementsAre(HasSubstr("nested calls")));
}

TEST_F(ASEngineTest, EndlessRecursionRaisesAnException) {
    // The recursions differ in what each level does besides calling itself: nothing, running a
    // destructor, or making a nested call that has ended before the next level starts.
    constexpr const char* FUNCTIONS = R"as(
        class Guard { ~Guard() {} }
        void nothing() {}
        void plain() { plain(); }
        void destroying() { Guard(); destroying(); }
        void callingBack() { callBack("void nothing()"); callingBack(); }
        void descend(int depth) { if (depth > 0) descend(depth - 1); }
    )as";
    for (const char* call : {"plain();", "destroying();", "callingBack();"}) {
        EXPECT_FALSE(run(call, FUNCTIONS)) << call;
        EXPECT_THAT(log.warnings(), testing::Contains(HasSubstr("Stack overflow"))) << call;
    }
    // Sets a lower bound for the limit: this makes 4901 calls, from depth 4900 down to 0, and must
    // still succeed.
    EXPECT_TRUE(run("descend(4900);", FUNCTIONS));
}

TEST_F(ASEngineTest, DestructorCanCallBackWhileAFailedCallIsUnwound) {
    // The guard is destroyed while the exception unwinds the call, so its destructor enters the
    // host again in the middle of that cleanup.
    EXPECT_FALSE(run("Guard guard; throwFromCpp();", R"as(
        class Guard { ~Guard() { callBack("void farewell()"); } }
        void farewell() { echo("farewell"); }
    )as"));

    EXPECT_EQ(log.lines().back(), "farewell");
}

TEST_F(ASEngineTest, UpdateRunsPostedCallsAndCollectsCycles) {
    // The ring holds a handle to itself, so its count can't reach zero and the collector alone can
    // destroy it.
    ASSERT_TRUE(run("Ring ring; @ring.next = ring;", R"(class Ring { Ring@ next; ~Ring() { echo("collected"); } })"));
    std::string order;
    host->callQueue->post([&] { order += 'a'; });
    host->callQueue->post([&] { order += 'b'; });

    // Collection may take many updates, so the loop runs until the destructor logs its line, with
    // a bound that keeps a failure from hanging the test.
    for (int frame = 0; frame < 1000 && log.isEmpty(); ++frame)
        host->update();
    EXPECT_EQ(order, "ab");
    EXPECT_THAT(log.lines(), ElementsAre("collected"));

    // A call still queued when the host goes must run during the reset. It writes to `order` by
    // reference, so the string has to outlive the host.
    host->callQueue->post([&] { order += 'c'; });
    host.reset();
    EXPECT_EQ(order, "abc");
}

TEST_F(ASEngineTest, KnowsTheKindsOfTheTypesThatMessagesCarry) {
    // The kind, taken as a number, is the index into this table, so the names must stand in the
    // order of the enumerators.
    const char* const namesByKind[] = {"String", "Vector2", "Vector3", "Vector4", "Quaternion", "Transform"};
    ASSERT_EQ(host->typeKinds.count(), std::size(namesByKind));
    for (const auto& [typeId, kind] : host->typeKinds)
        EXPECT_EQ(engine().GetTypeIdByDecl(namesByKind[static_cast<int>(kind)]), static_cast<int>(typeId));
}

TEST_F(ASEngineTest, RefusesWhatTheDeclarationsForbid) {
    // The scripts are built and never run, so the null handle `c` plays no part in the refusal.
    for (const char* statement : {"PI = 3;", "MAX_ZUINT = 1;", "Control@ c; c.stepped += test;", "StepEvent@ event;"})
        EXPECT_FALSE(build(concat("void test() { ", statement, " }"))) << statement;
}

} // namespace Zorvik::Test
