/*
 * Feeds hand-made SDL events to an Input and checks which of its events fire, in which order and
 * with which arguments. Each deliver() queues one event, runs one update and returns the lines
 * traced since the last call. SDL isn't initialised here, since queueing and updating need only
 * the event structures.
 */
#include "runtime/input/Input.h"

#include "runtime/EventTrace.h"
#include "runtime/SdlFixture.h"

namespace Zorvik::Test {

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr auto KEY_A = static_cast<zKeyCode>(SDLK_a);

class InputTest : public testing::Test {
protected:
    std::vector<std::string> deliver(const SDL_Event& event) {
        input.queueEvent(event);
        input.update();
        return trace.take();
    }

    Input input;
    EventTrace trace;
};

} // namespace

TEST_F(InputTest, AHeldKeyGoesDownOnceAndRepeats) {
    trace.watch(input.keyDown(ZK_ANY), "anyDown");
    trace.watch(input.keyDown(KEY_A), "down");
    trace.watch(input.key(KEY_A), "key");
    // Never appears below: key(ZK_ANY) isn't a catch-all, and keys() serves that purpose.
    trace.watch(input.key(ZK_ANY), "keyZero");
    trace.watch(input.keys(), "keys");
    trace.watch(input.keyUp(ZK_ANY), "anyUp");
    trace.watch(input.keyUp(KEY_A), "up");

    EXPECT_THAT(deliver(keyEvent(SDL_KEYDOWN, SDLK_a)), ElementsAre("anyDown 97", "down 97", "key 97 0", "keys 97 0"));
    // A repeat fires the key events with 1 as the last argument but no second keyDown.
    EXPECT_THAT(deliver(keyEvent(SDL_KEYDOWN, SDLK_a, true)), ElementsAre("key 97 1", "keys 97 1"));
    EXPECT_THAT(deliver(keyEvent(SDL_KEYUP, SDLK_a)), ElementsAre("anyUp 97", "up 97"));
    // Nobody watches B by itself, so only the events for any key show up.
    EXPECT_THAT(deliver(keyEvent(SDL_KEYDOWN, SDLK_b)), ElementsAre("anyDown 98", "keys 98 0"));
    EXPECT_THAT(deliver({SDL_TEXTINPUT}), IsEmpty());
}

TEST_F(InputTest, MouseButtonsFireForAnyAndThenForTheirOwn) {
    trace.watch(input.mouseButtonDown(ZMB_ANY), "anyDown");
    trace.watch(input.mouseButtonDown(ZMB_RIGHT), "down");
    trace.watch(input.mouseButtonUp(ZMB_ANY), "anyUp");
    trace.watch(input.mouseButtonUp(ZMB_RIGHT), "up");

    EXPECT_THAT(deliver(buttonEvent(SDL_MOUSEBUTTONDOWN, 3, 10, 20)), ElementsAre("anyDown 3 10 20", "down 3 10 20"));
    EXPECT_THAT(deliver(buttonEvent(SDL_MOUSEBUTTONUP, 3, 11, 21)), ElementsAre("anyUp 3 11 21", "up 3 11 21"));
    // Button 1 isn't the watched ZMB_RIGHT, which is 3.
    EXPECT_THAT(deliver(buttonEvent(SDL_MOUSEBUTTONDOWN, 1, 0, 0)), ElementsAre("anyDown 1 0 0"));
}

TEST_F(InputTest, AHandlerMayAskForOtherKeysEvents) {
    Event& event = input.keyDown(KEY_A);
    trace.watch(event, "down");
    event += callDelegate([&] {
        // Requests events for 499 codes, KEY_A's 97 among them, while KEY_A's own event is still
        // firing. A table that moved its events as it grew would pull that event away.
        for (int code = 1; code < 500; ++code)
            input.keyDown(static_cast<zKeyCode>(code));
    });

    EXPECT_THAT(deliver(keyEvent(SDL_KEYDOWN, SDLK_a)), ElementsAre("down 97"));
    // A reference taken earlier must still denote the same event afterwards.
    EXPECT_EQ(&input.keyDown(KEY_A), &event);
}

} // namespace Zorvik::Test
