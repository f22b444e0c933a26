#include "support/ReservedPort.h"
#include "support/ScriptVerdict.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <numeric>
#include <regex>
#include <sstream>
#include <thread>

namespace Zorvik::Test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

/// Runs Soak.as in the real executable.
class SoakTest : public testing::Test {
protected:
    SoakTest() {
        setenv("ALSOFT_DRIVERS", "null", 1);
        // The window is so small that the software renderer's threads would cost more than they save.
        setenv("LP_NUM_THREADS", "0", 1);
    }

    std::string writeScript(int laps, int roundsPerLap, int framesPerRound) {
        std::ostringstream script;
        script << "const uint PORT = " << port.number() << ", LAPS = " << laps << ", ROUNDS_PER_LAP = " << roundsPerLap
               << ", FRAMES_PER_ROUND = " << framesPerRound << ";\n"
               << "#include \"" << sourcePath("tests/soak/Soak.as") << "\"\n";
        return folder.write("main.as", script.str());
    }

    VirtualDisplay display;

private:
    ReservedPort port;
    TempDir folder;
};

constexpr auto SOAK_TIME_LIMIT = 880s;

#ifdef CENSUS_LIBRARY

/// One figure of the census, lap by lap.
std::vector<long> readFigure(const std::string& censuses, const std::string& unit) {
    const std::regex figure("(\\d+) " + unit);
    std::vector<long> laps;
    for (std::sregex_iterator match(censuses.begin(), censuses.end(), figure), end; match != end; ++match)
        laps.push_back(std::stol((*match)[1]));
    return laps;
}

/// From the first laps to the last. Their lowest figures count, since something may be just on its way out.
long totalGrowth(const std::vector<long>& laps) {
    constexpr int SPAN = 4;
    return *std::min_element(laps.end() - SPAN, laps.end()) - *std::min_element(laps.begin(), laps.begin() + SPAN);
}

/// Pools and caches grow now and then, as timing has it. A leak grows in every lap, and so shows in the median.
long usualGrowth(std::vector<long> laps) {
    std::adjacent_difference(laps.begin(), laps.end(), laps.begin());
    std::sort(laps.begin() + 1, laps.end());
    return laps[laps.size() / 2];
}

TEST_F(SoakTest, TenThousandFramesLeaveNothingBehind) {
    constexpr size_t LAPS = 25;
    constexpr long MIB = 1 << 20;
    const struct {
        const char* unit;
        long usualLimit;
        long totalLimit;
    } figures[] = {{"heap bytes", 512, 16 * MIB},
                   {"resident bytes", MIB / 4, 48 * MIB},
                   {"OpenGL objects", 0, 0},
                   {"open files", 0, 0},
                   {"threads", 0, 0}};

    // What the allocator keeps in reserve for each thread would look like a leak.
    setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:glibc.malloc.arena_max=1", 1);
    setenv("LD_PRELOAD", CENSUS_LIBRARY, 1);
    ScriptProcess process(writeScript(LAPS, 4, 100), SOAK_TIME_LIMIT);
    unsetenv("LD_PRELOAD");
    ASSERT_EQ(judgeScriptTest(process), "") << process.output();

    for (const auto& [unit, usualLimit, totalLimit] : figures) {
        const std::vector<long> laps = readFigure(process.output(), unit);
        SCOPED_TRACE(unit + (": " + testing::PrintToString(laps)));
        ASSERT_EQ(laps.size(), LAPS);
        EXPECT_LE(usualGrowth(laps), usualLimit);
        EXPECT_LE(totalGrowth(laps), totalLimit);
    }
}

#else

/// The sanitizer reports what goes wrong, and what is left at the end.
TEST_F(SoakTest, EveryKindOfRoundIsClean) {
    ScriptProcess process(writeScript(2, 4, 10), SOAK_TIME_LIMIT);
    EXPECT_EQ(judgeScriptTest(process), "") << process.output();
}

#endif

enum class Ending { Interrupt, CloseWindow };

struct Moment {
    const char* name;
    /// The program is ended as soon as it has printed this.
    const char* line;
    Ending ending;
};

class EndingTest : public SoakTest, public testing::WithParamInterface<Moment> {};

TEST_P(EndingTest, EndsInOrder) {
    constexpr int MORE_LAPS_THAN_THERE_IS_TIME_FOR = 1'000'000;
    ScriptProcess process(writeScript(MORE_LAPS_THAN_THERE_IS_TIME_FOR, 4, 10));
    ASSERT_TRUE(process.readUntil(GetParam().line)) << process.output();
    {
        const std::jthread user([&](const std::stop_token& ended) {
            if (GetParam().ending == Ending::Interrupt) {
                kill(process.id(), SIGINT);
                return;
            }
            // Each window is closed as soon as it exists.
            for (; !ended.stop_requested(); std::this_thread::sleep_for(1ms))
                display.closeWindows();
        });
        while (const auto line = process.readLine())
            EXPECT_FALSE(isComplaint(*line)) << *line;
    }
    EXPECT_THAT(process.wait(), testing::FieldsAre(0, 0, false)) << process.output();
    EXPECT_THAT(process.output(), HasSubstr("Soak: ended in order"));
}

constexpr Moment MOMENTS[] = {
    {"InterruptedAtStartUp", "Initializing Control", Ending::Interrupt},
    {"InterruptedWhileTheScriptIsBuilt", "Loading script file", Ending::Interrupt},
    {"InterruptedWhileTheWindowOpens", "Soak: main", Ending::Interrupt},
    {"InterruptedWhileMainLoads", "Soak: the window is open", Ending::Interrupt},
    {"InterruptedWhileASceneIsDropped", "Soak: round 1 is played", Ending::Interrupt},
    {"InterruptedInPlay", "Soak: round 2 is built", Ending::Interrupt},
    {"ClosedWhileTheWindowOpens", "Soak: main", Ending::CloseWindow},
    {"ClosedWhileMainLoads", "Soak: the window is open", Ending::CloseWindow},
    {"ClosedWhileASceneIsDropped", "Soak: round 1 is played", Ending::CloseWindow},
    {"ClosedInPlay", "Soak: round 1 is built", Ending::CloseWindow},
    {"TwoWindowsClosedAtOnce", "Soak: round 2 is built", Ending::CloseWindow},
};

INSTANTIATE_TEST_SUITE_P(Moments, EndingTest, testing::ValuesIn(MOMENTS),
                         [](const testing::TestParamInfo<Moment>& moment) { return moment.param.name; });

} // namespace
} // namespace Zorvik::Test
