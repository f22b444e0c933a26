#include "runtime/EventLoop.h"

#include "runtime/Control.h"
#include "runtime/EventTrace.h"
#include "runtime/SdlFixture.h"

namespace Zorvik::Test {

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class EventLoopTest : public SdlTest {
protected:
    EventLoopTest() { window->open(); }

    void dispatchTo(uint32_t windowId, SDL_Event event) {
        event.window.windowID = windowId;
        loop.dispatch(event);
    }

    std::vector<std::string> deliver(const SDL_Event& event) {
        dispatchTo(handle.id(), event);
        loop.update();
        return trace.take();
    }

    EventLoop loop;
    EventTrace trace;
    SharedPtr<Window> window = makeShared<Window>(320, 200, false);
    PlainWindowHandle& handle = PlainWindowHandle::giveTo(*window);
};

} // namespace

TEST_F(EventLoopTest, QuitIsForGood) {
    EXPECT_TRUE(loop.pump(false));
    SDL_Event quit{SDL_QUIT};
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop.pump(true));
    EXPECT_FALSE(loop.pump(false));
}

TEST_F(EventLoopTest, EachWindowGetsItsOwnEventsInTheOrderOfItsFirst) {
    const auto other = makeShared<Window>(64, 64, false);
    const PlainWindowHandle& otherHandle = PlainWindowHandle::giveTo(*other);
    other->open();
    trace.watch(window->get_Input().mouseMove(), "window");
    trace.watch(other->get_Input().mouseMove(), "other");

    dispatchTo(otherHandle.id(), motionEvent(1, 0));
    dispatchTo(handle.id(), motionEvent(2, 0));
    dispatchTo(otherHandle.id(), motionEvent(3, 0));
    dispatchTo(1000, motionEvent(4, 0));
    EXPECT_THAT(trace.take(), IsEmpty());

    loop.update();
    EXPECT_THAT(trace.take(), ElementsAre("other 1 0 0 0", "other 3 0 0 0", "window 2 0 0 0"));
}

TEST_F(EventLoopTest, AControlGetsTheInputOfEveryWindowWhileItIsListed) {
    const auto control = makeShared<Control>();
    trace.watch(control->get_Input().mouseWheel(), "control");
    trace.watch(window->get_Input().mouseWheel(), "window");

    loop.addControl(*control);
    dispatchTo(1000, wheelEvent(1, 0));
    EXPECT_THAT(deliver(wheelEvent(2, 0)), ElementsAre("window 2 0"));
    deliver(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    loop.removeControl(*control);
    deliver(wheelEvent(3, 0));

    control->get_Input().update();
    EXPECT_THAT(trace.take(), ElementsAre("control 1 0", "control 2 0"));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(EventLoopTest, AWindowFollowsResizeFocusAndClose) {
    Input& input = window->get_Input();
    trace.watch(input.windowResize(), "resize");
    trace.watch(input.windowFocusChanged(), "focus");
    input.windowResize() += callDelegate([&] {
        EXPECT_EQ(window->height, 480U);
        EXPECT_EQ(handle.targetWidth, 640U);
    });

    EXPECT_THAT(deliver(windowEvent(SDL_WINDOWEVENT_RESIZED, 640, 480)), ElementsAre("resize @ 640 480"));
    EXPECT_EQ(trace.object, window);
    EXPECT_THAT(deliver(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), ElementsAre("focus @ 1"));
    EXPECT_THAT(deliver(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), ElementsAre("focus @ 0"));

    dispatchTo(handle.id(), windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_THAT(deliver(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), IsEmpty());
    EXPECT_FALSE(window->isOpen());
}

TEST_F(EventLoopTest, AReopenedWindowIgnoresWhatHappenedToItBefore) {
    dispatchTo(handle.id(), windowEvent(SDL_WINDOWEVENT_RESIZED, 640, 480));
    dispatchTo(handle.id(), windowEvent(SDL_WINDOWEVENT_CLOSE));
    window->close();
    window->open();

    loop.update();
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->width, 320U);
}

TEST_F(EventLoopTest, QueuedEventsDontKeepAWindowAlive) {
    const uint32_t id = handle.id();
    trace.watch(window->get_Input().mouseMove(), "move");
    dispatchTo(id, motionEvent(1, 2));

    window.reset();
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    loop.update();
    EXPECT_THAT(trace.take(), IsEmpty());
}

TEST_F(EventLoopTest, AHandlerMayDropItsWindow) {
    const WeakPtr<Window> weak = window;
    trace.watch(window->get_Input().mouseMove(), "move");
    window->get_Input().mouseMove() += callDelegate([&] { window.reset(); });

    dispatchTo(handle.id(), motionEvent(1, 0));
    EXPECT_THAT(deliver(motionEvent(2, 0)), ElementsAre("move 1 0 0 0", "move 2 0 0 0"));
    EXPECT_TRUE(weak.expired());
}

TEST(Window, KeepsItsFlagsWithoutAHandle) {
    const auto window = makeShared<Window>(320, 200, true);
    window->open();
    window->setCursorPos(1, 2);
    window->set_VSync(true);
    window->set_GrabInput(true);

    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getDisplayIndex(), 0U);
    EXPECT_TRUE(window->get_VSync() && window->get_GrabInput() && window->get_fullScreen());

    const PlainWindowHandle& handle = PlainWindowHandle::giveTo(*window);
    window->set_VSync(true);
    EXPECT_TRUE(handle.vSync);
}

} // namespace Zorvik::Test
