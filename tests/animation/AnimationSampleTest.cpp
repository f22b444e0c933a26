/*
 * Runs the animation sample as a separate script process until it reports a finished lap, then
 * looks for errors and warnings in its output.
 */
#include "support/ScriptProcess.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::HasSubstr;

TEST(AnimationSampleTest, RunsALapWithoutComplaint) {
    ScriptProcess process(sourcePath("Scripts/samples/animation.as"), std::chrono::seconds(60));
    EXPECT_TRUE(process.readUntil("The ball has finished a lap."));
    EXPECT_THAT(process.output(), Not(testing::AnyOf(HasSubstr("ERROR"), HasSubstr("WARNING"))));
}

} // namespace
} // namespace Zorvik::Test
