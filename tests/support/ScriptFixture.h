#pragma once

#include "core/SharedPtr.h"
#include "runtime/script/ASEngine.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string_view>

namespace Zorvik::Test {

/// A script host with the whole API, for what a test in tests/scripts can't reach: the C++ side, build errors, the log.
/// Scripts can call `check(bool)`, which fails the test with the script's line.
///
///     TEST_F(ScriptTest, Adds) {
///         EXPECT_TRUE(run("check(twice(2) == 4);", "int twice(int x) { return 2 * x; }"));
///     }
class ScriptTest : public testing::Test {
protected:
    ScriptTest();

    [[nodiscard]] asIScriptEngine& engine() const { return host->getEngine(); }

    /// Loads `source` in place of the script before, and clears the log if it builds. A failure carries the log.
    testing::AssertionResult build(std::string_view source);

    /// Calls a function of the script that was built, such as "void test()".
    testing::AssertionResult call(const char* declaration);

    /// Builds and runs `statements` as the body of a function that comes after `declarations`.
    testing::AssertionResult run(std::string_view statements, std::string_view declarations = {});

    LogCapture log;
    TempDir directory;
    SharedPtr<ASEngine> host;

private:
    [[nodiscard]] testing::AssertionResult outcome(bool succeeded) const;
};

} // namespace Zorvik::Test
