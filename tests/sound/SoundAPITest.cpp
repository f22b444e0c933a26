/*
 * Drives sound from scripts and measures the resulting mix. The first fixture builds scripts
 * around a common prelude, and the second runs a sample script in a process of its own. Both
 * inherit from Recording, whose constructor points OpenAL at the recording through environment
 * variables, so it has to run before a script opens a device.
 */
#include "script_api/SoundAPI.h"

#include "sound/Recording.h"
#include "support/SampleFiles.h"
#include "support/ScriptFixture.h"
#include "support/ScriptProcess.h"

namespace Zorvik::Test {
namespace {

using testing::HasSubstr;
using testing::Not;

class SoundAPITest : protected Recording, public ScriptTest {
protected:
    SoundAPITest() {
        const std::string tone = directory.write("a.wav", waveFile(1, RATE, 16, sineSamples(1, RATE, TONE, 1000)));
        // The raw string starts by closing the script's string literal. No handle to the context
        // is kept, so it lives through the scene, and `scene` must stay set for as long as the
        // source is to play.
        prelude = "const String TONE = \"" + tone + R"(";
            Scene@ scene = Scene(Partition());
            OpenALSource@ source = OpenALDevice().createContext(scene).createSource();
            bool play() { return source.play(ResourcePool().getSound(TONE)); }
        )";
    }

    std::string prelude;
};

TEST_F(SoundAPITest, AScriptControlsTheMix) {
    ASSERT_TRUE(build(prelude + R"(
        void start() {
            scene.add(source);
            source.position = Vector3(-2, 0, 0);
            source.loop = true;
            source.volume = 0.5f;
            check(source.volume == 0.5f && play() && !source.play(null));
        }
        void pause() { source.pause(); }
        void resume() { source.resume(); }
        void stop() { source.stop(); }
    )"));
    // The steps run in order, each on the state that the last one left. Volume 0.5 at distance 2
    // gives a quarter, on the left only.
    const std::pair<const char*, double> steps[] = {
        {"void start()", HALF_SCALE_SINE / 4},
        {"void pause()", 0},
        {"void resume()", HALF_SCALE_SINE / 4},
        {"void stop()", 0},
    };
    for (const auto& [function, left] : steps) {
        ASSERT_TRUE(call(function));
        EXPECT_THAT(listen(), Is(left, 0)) << function;
    }
}

TEST_F(SoundAPITest, CastsTellSourcesAndListenersFromOtherEntities) {
    EXPECT_TRUE(run(R"(
        OpenALContext@ context = OpenALDevice().createContext(null);
        check(context.makeCurrent());
        Entity@ listener = context.getListener();
        Entity@ entity = source;
        Object@ object = source;
        check(cast<OpenALListener>(listener) is context.getListener() && cast<OpenALListener>(entity) is null);
        check(cast<OpenALSource>(entity) is source && cast<OpenALSource>(object) is source);
        check(cast<OpenALSource>(listener) is null && cast<OpenALSource>(Object()) is null);
    )",
                    prelude));
}

// Clearing the script's handle to the scene takes the context with it, after which the source
// refuses to play and reports volume 0.
TEST_F(SoundAPITest, TheContextGoesWithItsScene) {
    EXPECT_TRUE(run("check(play()); @scene = null; check(!play() && source.volume == 0);", prelude));
}

class SoundSampleTest : public testing::Test, protected Recording {
protected:
    static std::string runSample() {
        ScriptProcess process(sourcePath("Scripts/samples/sound.as"));
        const ChildProcess::Exit exit = process.wait();
        EXPECT_TRUE(exit.code == 0 && exit.signal == 0) << process.output();
        return process.output();
    }
};

TEST_F(SoundSampleTest, IsHeardOnBothSides) {
    EXPECT_THAT(runSample(), Not(testing::AnyOf(HasSubstr("ERROR"), HasSubstr("WARNING"))));
    // The process has ended by now, so the file needs no wait.
    const Loudness heard = whole();
    EXPECT_GT(heard.left, 200);
    EXPECT_GT(heard.right, 200);
}

// `runSample` also checks the exit code, so the script has to finish normally in spite of the
// error.
TEST_F(SoundSampleTest, RunsToItsEndWithoutADevice) {
    unplug();
    EXPECT_THAT(runSample(), HasSubstr("ERROR - Could not create OpenAL device! Error: "));
}

} // namespace
} // namespace Zorvik::Test
