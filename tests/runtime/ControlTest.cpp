#include "runtime/Control.h"

#include "core/Timer.h"
#include "core/ZorvException.h"
#include "runtime/CallQueue.h"
#include "runtime/EventTrace.h"
#include "runtime/SdlFixture.h"
#include "scene/Scene.h"
#include "support/Files.h"

namespace Zorvik::Test {

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ControlTest : public SdlTest {
protected:
    ControlTest() { control->update(now); }

    std::vector<std::string> frame(uint32_t milliseconds) {
        goesOn = control->update(now += milliseconds);
        return trace.take();
    }

    SharedPtr<Timer> startTimer(const std::string& name) {
        SharedPtr<Timer> timer = control->createTimer(10, true);
        trace.watch(timer->elapsed, name);
        timer->start();
        return timer;
    }

    /// Runs a script, and in each frame has the main thread take one of the steps. Returns what the script logged.
    std::vector<std::string> play(const char* source, const std::vector<CallQueue::Call>& steps) {
        size_t next = 0;
        control->stepped += callDelegate([&] {
            if (next == steps.size())
                return control->quit();
            mainCallQueue().invokeAndWait([&] {
                // SDL looks for new input only once the round of polling that brought this call is over.
                EventLoop::global().pump(false);
                steps[next++]();
                EventLoop::global().pump(false);
            });
        });
        TempDir directory;
        control->run(directory.write("main.as", source));

        std::vector<std::string> lines = log.lines();
        std::erase_if(lines, [](const std::string& line) {
            return line.starts_with("Control: ") || line.starts_with("ASEngine: ") || line.starts_with("Contoller ");
        });
        return lines;
    }

    EventTrace trace;
    const SharedPtr<Control> control = makeShared<Control>();
    uint32_t now = UINT32_MAX - 20;
    bool goesOn = true;
};

CallQueue::Call push(SDL_Event event) {
    return [event]() mutable { SDL_PushEvent(&event); };
}

} // namespace

TEST_F(ControlTest, FrameTimeIsClampedAndSurvivesTheClocksWrap) {
    trace.watch(control->stepped, "step");
    EXPECT_THAT(frame(0), ElementsAre("step 0"));
    EXPECT_THAT(frame(33), ElementsAre("step 33"));
    EXPECT_THAT(frame(5000), ElementsAre("step 250"));
    EXPECT_THAT(frame(16), ElementsAre("step 16"));
}

TEST_F(ControlTest, AFrameRunsInOrderAndIsCompletedAfterQuit) {
    const auto scene = makeShared<Scene>();
    control->addScene(scene.get());
    trace.watch(scene->stepped, "scene");
    const auto timer = startTimer("timer");
    trace.watch(control->stepped, "step");
    control->stepped += callDelegate([&] { control->quit(); });
    trace.watch(control->get_Input().mouseWheel(), "wheel");
    control->get_Input().queueEvent(wheelEvent(0, 1));

    EXPECT_THAT(frame(10), ElementsAre("scene 0.01", "timer", "step 10", "wheel 0 1"));
    EXPECT_FALSE(goesOn);
}

TEST_F(ControlTest, AScenePlaysOncePerAdditionWhileItLives) {
    auto scene = makeShared<Scene>();
    trace.watch(scene->stepped, "scene");
    control->addScene(scene.get());
    control->addScene(nullptr);
    control->addScene(scene.get());
    EXPECT_THAT(frame(10), ElementsAre("scene 0.01", "scene 0.01"));

    control->removeScene(scene.get());
    control->removeScene(nullptr);
    scene->stepped += callDelegate([&] { scene.reset(); });
    EXPECT_THAT(frame(10), ElementsAre("scene 0.01"));
    EXPECT_THAT(frame(10), IsEmpty());
}

TEST_F(ControlTest, EachTimerAdvancesOnceWhateverHandlersDo) {
    std::vector<SharedPtr<Timer>> timers;
    for (const char* name : {"a", "b", "c", "d"})
        timers.push_back(startTimer(name));
    timers[1]->elapsed += callDelegate([&] {
        timers[0] = timers[1] = timers[2] = nullptr;
        for (int count = 0; count < 20; ++count)
            timers.push_back(control->createTimer(10, true));
        timers.push_back(startTimer("new"));
    });

    EXPECT_THAT(frame(10), ElementsAre("a", "b", "d"));
    EXPECT_THAT(frame(10), ElementsAre("d", "new"));
}

TEST_F(ControlTest, AnExceptionInAFrameIsThrownFromRun) {
    control->stepped += callDelegate([] { throw ZorvException("in a frame"); });
    EXPECT_THROW(control->run(""), ZorvException);
}

TEST_F(ControlTest, AnExceptionOnTheMainThreadEndsTheFramesAndIsThrownFromRun) {
    mainCallQueue().post([] { throw ZorvException("in a posted call"); });
    EXPECT_THROW(control->run(""), ZorvException);
}

TEST_F(ControlTest, KeyboardAndMouseReachAScript) {
    const char* source = R"(
        void main(Control@ control) {
            control.Input.keyDown(ZK_F1) += function(key) { echo("down " + (key == ZK_F1)); };
            control.Input.keys() += function(key, repeat) { echo("repeat " + int(repeat)); };
            control.Input.keyUp(ZK_ANY) += function(key) { echo("up " + int(key)); };
            control.Input.mouseButtonDown(ZMB_LEFT) += function(button, x, y) { echo("press " + x + " " + y); };
            control.Input.mouseButtonUp(ZMB_ANY) += function(button, x, y) { echo("release " + int(button)); };
            control.Input.mouseMove() += function(x, y, dx, dy) { echo("move " + x + " " + y + " " + dx + " " + dy); };
            control.Input.mouseWheel() += function(x, y) { echo("wheel " + x + " " + y); };
        })";
    EXPECT_THAT(play(source, {push(keyEvent(SDL_KEYDOWN, SDLK_F1)), push(keyEvent(SDL_KEYDOWN, SDLK_F1, true)),
                              push(keyEvent(SDL_KEYUP, SDLK_a)), push(buttonEvent(SDL_MOUSEBUTTONDOWN, 1, 5, 6)),
                              push(buttonEvent(SDL_MOUSEBUTTONUP, 3, 5, 6)), push(motionEvent(1, 2, -3, 4)),
                              push(wheelEvent(0, -1))}),
                ElementsAre("down true", "repeat 0", "repeat 1", "up 97", "press 5 6", "release 3", "move 1 2 -3 4",
                            "wheel 0 -1"));
}

TEST_F(ControlTest, AGameControllerReachesAScript) {
    const char* source = R"(
        GameController@ pad;
        void onAttached(GameController@ controller) {
            echo(controller is pad ? "back" : "attached");
            if (controller is pad)
                return;
            @pad = controller;
            pad.setDeadZone(ZCA_RIGHTX, 0.5);
            pad.controllerAxisMotion(ZCA_RIGHTX) += function(source, axis, value) {
                echo("axis " + int(axis) + " " + value + " " + source.getDeadZone(axis));
            };
            pad.controllerDetached() += function(source) { echo("connected " + source.isConnected()); };
        }
        void main(Control@ control) {
            control.Input.controllerAttached() += onAttached;
            control.Input.controllerButtonDown(ZCB_ANY) += function(source, button) {
                echo("button " + int(button) + " " + source.buttonIsPressed(button));
            };
        })";
    VirtualPad pad;
    EXPECT_THAT(play(source, {[&] { pad.plugIn(); }, [&] { pad.setAxis(ZCA_RIGHTX, -32767); },
                              [&] { pad.setAxis(ZCA_RIGHTX, 9000); }, [&] { pad.setButton(ZCB_BUTTON_Y, true); },
                              [&] { pad.setButton(ZCB_BUTTON_Y, false); }, [&] { pad.setAxis(ZCA_RIGHTX, 0); },
                              [&] { pad.unplug(); }, [&] { pad.plugIn(); }}),
                ElementsAre("attached", "axis 2 -1 0.5", "axis 2 0 0.5", "button 3 true", "axis 2 0 0.5",
                            "connected false", "back"));
}

} // namespace Zorvik::Test
