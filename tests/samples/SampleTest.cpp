/*
 * Plays scripts in an engine process of their own on a virtual display. The test's thread reads
 * the output until it ends, while a second thread acts as the user: it waits for changing
 * pictures, sends input, waits for more and then ends the engine. Both share the picture count,
 * which the test reads only after the second thread has been joined.
 */
#include "support/ScriptVerdict.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

namespace Zorvik::Test {
namespace {

using testing::HasSubstr;

constexpr int PICTURES_BEFORE_INPUT = 2;
constexpr int PICTURES_AFTER_INPUT = 6;
constexpr std::chrono::milliseconds LOOK_INTERVAL(50);

/// A cleared window has one colour, and one with only unlit or flat faces a few.
bool isBlank(const std::vector<uint32_t>& pixels) {
    // Counting stops at the 16th colour, so a real picture is recognised without going through all
    // its pixels.
    constexpr size_t COLORS_OF_A_PICTURE = 16;
    std::set<uint32_t> colors;
    for (const uint32_t pixel : pixels)
        if (colors.insert(pixel).second && colors.size() == COLORS_OF_A_PICTURE)
            return false;
    return true;
}

/// Plays a script as a user would. It must either end by itself, or show something that moves in the middle of a
/// window.
class SampleTest : public testing::Test {
protected:
    enum class Ending { Interrupt, Escape };

    void play(const std::string& script, Ending ending = Ending::Interrupt) {
        // The engine inherits the environment, so this has to come before the process starts. It
        // makes OpenAL Soft play without a sound device.
        setenv("ALSOFT_DRIVERS", "null", 1);
        ScriptProcess process(script);
        {
            // Leaving the block asks this thread to stop and joins it, also when the assertion
            // below returns early. That is how `watch` learns that a script ended by itself.
            const std::jthread user([&](const std::stop_token& ended) { use(process.id(), ending, ended); });
            while (const auto line = process.readLine())
                ASSERT_FALSE(isComplaint(*line)) << process.output();
        }

        const ScriptProcess::Exit exit = process.wait();
        SCOPED_TRACE(process.output());
        EXPECT_FALSE(exit.timedOut) << "after " << pictures << " different pictures";
        EXPECT_EQ(exit.signal, 0);
        EXPECT_EQ(exit.code, 0);
        // A script that never opens a window passes without a picture, but one that does must show
        // something.
        EXPECT_EQ(pictures > 0, sawWindow) << "the window stayed blank";
    }

    int pictures = 0;

private:
    void use(pid_t engine, Ending ending, const std::stop_token& ended) {
        if (!watch(PICTURES_BEFORE_INPUT, ended))
            return;
        // Every control that a sample has. The click is on a crate of the main script.
        EXPECT_TRUE(VirtualDisplay::xdotool("mousemove 910 380 click 1 click 4 mousedown 3 mousemove_relative 9 9 "
                                            "mouseup 3 keydown w key space space r F1"));
        if (!watch(PICTURES_AFTER_INPUT, ended))
            return;
        if (ending == Ending::Escape)
            EXPECT_TRUE(VirtualDisplay::xdotool("key Escape"));
        else
            kill(engine, SIGINT);
    }

    /// Waits until the picture has changed `count` times. False if the script ends first.
    bool watch(int count, const std::stop_token& ended) {
        // Counts on from the pictures already seen: the second call starts at 2, adds 6 and waits
        // for 8.
        for (const int wanted = pictures + count; pictures < wanted; std::this_thread::sleep_for(LOOK_INTERVAL)) {
            if (ended.stop_requested())
                return false;
            std::vector<uint32_t> picture = display.readMiddle();
            // Compared with the last picture that counted, so a blank frame in between doesn't
            // make the same picture count twice.
            if (picture != lastPicture && !isBlank(picture)) {
                lastPicture = std::move(picture);
                ++pictures;
            }
            sawWindow = sawWindow || pictures > 0 || display.hasWindow();
        }
        return true;
    }

    VirtualDisplay display;
    std::vector<uint32_t> lastPicture;
    bool sawWindow = false;
};

class SampleFileTest : public SampleTest, public testing::WithParamInterface<const char*> {};

TEST_P(SampleFileTest, PlaysAndEndsInOrder) {
    play(sourcePath(GetParam()));
}

// GoogleTest takes only letters, digits and underscores in these names, and they must differ, so
// no two scripts may share a stem.
std::string nameOfFile(const testing::TestParamInfo<const char*>& file) {
    std::string name = std::filesystem::path(file.param).stem();
    std::ranges::replace_if(
        name, [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, SampleFileTest, testing::Values("Scripts/main.as", SAMPLE_FILES), nameOfFile);

TEST_F(SampleTest, EscapeEndsTheMainScript) {
    play(sourcePath("Scripts/main.as"), Ending::Escape);
    // `watch` stops at the wanted number, so exactly 8 shows that the script lasted through both
    // waits.
    EXPECT_EQ(pictures, PICTURES_BEFORE_INPUT + PICTURES_AFTER_INPUT);
}

TEST_F(SampleTest, TheFirstGameOfTheReadmePlays) {
    const std::string opening = "```angelscript\n";
    std::string game = readFile(sourcePath("README.md"));
    ASSERT_THAT(game, HasSubstr(opening));
    // Removes the opening fence too, so that the next fence found is the closing one.
    game.erase(0, game.find(opening) + opening.size());

    TempDir folder;
    play(folder.write("game.as", game.substr(0, game.find("```"))));
    EXPECT_EQ(pictures, PICTURES_BEFORE_INPUT + PICTURES_AFTER_INPUT);
}

} // namespace
} // namespace Zorvik::Test
