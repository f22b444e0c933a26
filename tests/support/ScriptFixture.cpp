/*
 * Turns AngelScript source into a file in the fixture's directory, has the host load it, and
 * reports each build or call as a gtest result with the captured log attached. A call needs a
 * successful build before it.
 */
#include "support/ScriptFixture.h"

#include "runtime/script/ScriptClass.h"

namespace Zorvik::Test {

namespace {

void check(bool condition) {
    asIScriptContext* context = asGetActiveContext();
    int column = 0;
    // Frame 0 is the script function that called, as a registered C++ function has no frame of its
    // own.
    const int line = context->GetLineNumber(0, &column);
    EXPECT_TRUE(condition) << "in " << context->GetFunction()->GetDeclaration() << ", line " << line << ", column "
                           << column;
}

} // namespace

ScriptTest::ScriptTest() : host(new ASEngine) {
    ScriptGlobals(engine()).function("void check(bool)", &check);
}

testing::AssertionResult ScriptTest::build(std::string_view source) {
    if (!host->load(directory.write("test.as", source)))
        return outcome(false);
    log.clear();
    return outcome(true);
}

testing::AssertionResult ScriptTest::call(const char* declaration) {
    return outcome(host->execute(declaration));
}

testing::AssertionResult ScriptTest::run(std::string_view statements, std::string_view declarations) {
    // The line break keeps a trailing // comment in the statements from swallowing the closing
    // brace.
    const auto built = build(String(declarations, " void test() { ", statements, "\n}"));
    return built ? call("void test()") : built;
}

testing::AssertionResult ScriptTest::outcome(bool succeeded) const {
    testing::AssertionResult result(succeeded);
    for (const std::string& line : log.lines())
        result << "\n" << line;
    return result;
}

} // namespace Zorvik::Test
