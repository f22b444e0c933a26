/*
 * Sets the environment variable to several values and checks that isSubprocess() accepts just the
 * exact, lower-case job name.
 */
#include "core/Subprocess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace Zorvik::Test {
namespace {

TEST(SubprocessTest, OnlyAJobThatThereIsMakesASubprocess) {
    const std::pair<std::optional<const char*>, bool> cases[] = {
        {std::nullopt, false}, {"import", true}, {"", false}, {"1", false}, {"importer", false}, {"IMPORT", false},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.value_or("(unset)"));
        if (value)
            setenv(SUBPROCESS_VARIABLE, *value, 1);
        else
            unsetenv(SUBPROCESS_VARIABLE);
        EXPECT_EQ(isSubprocess(), expected);
    }
    // The environment belongs to the whole process, so a value left here would reach tests that
    // run later.
    unsetenv(SUBPROCESS_VARIABLE);
}

} // namespace
} // namespace Zorvik::Test
