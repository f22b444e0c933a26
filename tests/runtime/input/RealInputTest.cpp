/*
 * Sends key and mouse input through xdotool to a window on a virtual display and checks what the
 * window's Input reports. SetUp opens the window and waits until SDL has noticed both kinds of
 * focus, since input sent earlier could miss it. The input arrives with a delay, so tests pump the
 * loop until a condition holds instead of looking once.
 */
#include "runtime/EventTrace.h"
#include "runtime/SdlFixture.h"
#include "support/VirtualDisplay.h"

namespace Zorvik::Test {

using testing::ElementsAre;

namespace {

constexpr auto KEY_W = static_cast<zKeyCode>(SDLK_w);

/// A window that xdotool works.
class RealInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();

        PlainWindowHandle::giveTo(*window);
        window->open();
        // "Test" is the title that PlainWindowHandle gives its window. The pointer's position
        // returns in the expected "button 3 30 40".
        xdotool("search --sync --name Test windowfocus --sync mousemove 30 40");
        pumpUntil([] { return SDL_GetKeyboardFocus() && SDL_GetMouseFocus(); });
    }

    void TearDown() override {
        window->close();
        SDL_Quit();
    }

    static void xdotool(const std::string& arguments) { ASSERT_TRUE(VirtualDisplay::xdotool(arguments)); }

    void pumpUntil(const std::function<bool()>& done) {
        while (!done()) {
            // Blocks until something arrives, so a condition that is never met hangs the test.
            loop.pump(true);
            loop.update();
        }
    }

    // Declared first, so that the display exists before the loop and the window and outlives them.
    VirtualDisplay display;
    EventLoop loop;
    EventTrace trace;
    const SharedPtr<Window> window = makeShared<Window>(320, 200, false);
    Input& input = window->get_Input();
};

} // namespace

TEST_F(RealInputTest, KeysAndButtonsReadAsPressedWhileHeld) {
    trace.watch(input.keyDown(KEY_W), "key");
    trace.watch(input.mouseButtonDown(ZMB_RIGHT), "button");
    EXPECT_FALSE(input.keyIsPressed(KEY_W));

    xdotool("keydown w mousedown 3");
    pumpUntil([&] { return input.keyIsPressed(KEY_W) && input.mouseButtonIsPressed(ZMB_RIGHT); });
    EXPECT_THAT(trace.take(), ElementsAre("key 119", "button 3 30 40"));
    EXPECT_FALSE(input.keyIsPressed(static_cast<zKeyCode>(SDLK_s)));
    // -1 and 35 are out of range. If the shift for 35 wrapped at 32 bits, 34 would become 2, the
    // bit of button 3, which is being held.
    for (const int other : {-1, int{ZMB_ANY}, int{ZMB_LEFT}, int{ZMB_MIDDLE}, 35})
        EXPECT_FALSE(input.mouseButtonIsPressed(static_cast<zMouseButton>(other))) << other;

    xdotool("keyup w mouseup 3");
    pumpUntil([&] { return !input.keyIsPressed(KEY_W) && !input.mouseButtonIsPressed(ZMB_RIGHT); });
}

TEST_F(RealInputTest, AGrabbedMouseIsMovedBackToTheMiddle) {
    bool moved = false;
    window->set_GrabInput(true);
    // Lets events caused by the grab pass before the handler is added, so that they can't set
    // moved.
    loop.pump(false);
    loop.update();
    input.mouseMove() += callDelegate([&] { moved = true; });

    xdotool("mousemove_relative 7 3");
    pumpUntil([&] { return moved; });
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    // The middle of the 320 by 200 window.
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 100);
}

} // namespace Zorvik::Test
