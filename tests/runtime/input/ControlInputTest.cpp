/*
 * Checks how a game pad's input reaches the events of ControlInput and of its GameController
 * objects. The virtual pad changes state, frame() moves the resulting SDL events into the input's
 * queue and update() fires them, while the trace turns each firing into a line of text. Most tests
 * begin with plugIn(), which also yields the controller object that the trace saw last. They cover
 * the order of firing, dead zones, and pads that leave, return, exist from the start or are
 * unknown.
 */
#include "runtime/input/ControlInput.h"

#include "runtime/EventTrace.h"
#include "runtime/SdlFixture.h"

namespace Zorvik::Test {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

class ControlInputTest : public SdlTest {
protected:
    // Both events are watched from the start, so that plugIn() can pick up the controller and an
    // unexpected attachment or detachment shows up in a frame's lines.
    ControlInputTest() {
        trace.watch(input.controllerAttached(), "attached");
        trace.watch(input.controllerDetached(), "detached");
    }

    // Empties SDL's queue before the one update, so that all waiting events fire in this frame. As
    // take() clears the trace, the result holds only lines since the previous call.
    std::vector<std::string> frame() {
        for (SDL_Event event; SDL_PollEvent(&event);)
            input.queueEvent(event);
        input.update();
        return trace.take();
    }

    GameController& plugIn() {
        pad.plugIn();
        EXPECT_THAT(frame(), ElementsAre("attached @"));
        // The trace stores the object while it prints the "@", so frame() has to come first. The
        // cast throws if the object is of another type.
        return dynamic_cast<GameController&>(*trace.object);
    }

    ControlInput input;
    EventTrace trace;
    VirtualPad pad;
};

} // namespace

TEST_F(ControlInputTest, FiresItsOwnEventsBeforeTheControllers) {
    GameController& controller = plugIn();
    trace.watch(input.controllerButtonDown(ZCB_ANY), "anyDown");
    trace.watch(input.controllerButtonDown(ZCB_BUTTON_X), "down");
    trace.watch(controller.controllerButtonDown(ZCB_BUTTON_X), "padDown");
    // This name is in none of the expected lists: unlike the input, a controller fires nothing for
    // ZCB_ANY.
    trace.watch(controller.controllerButtonDown(ZCB_ANY), "padFifteen");
    trace.watch(input.controllerButtonUp(ZCB_ANY), "anyUp");
    trace.watch(input.controllerButtonUp(ZCB_BUTTON_X), "up");
    trace.watch(controller.controllerButtonUp(ZCB_BUTTON_X), "padUp");
    trace.watch(input.controllerRemapped(), "remapped");
    trace.watch(controller.controllerRemapped(), "padRemapped");

    pad.setButton(ZCB_BUTTON_X, true);
    // The input's event for any button comes first, then its event for this button, then the
    // controller's own. The 2 is the number of ZCB_BUTTON_X.
    EXPECT_THAT(frame(), ElementsAre("anyDown @ 2", "down @ 2", "padDown @ 2"));
    EXPECT_TRUE(controller.buttonIsPressed(ZCB_BUTTON_X));
    EXPECT_FALSE(controller.buttonIsPressed(ZCB_BUTTON_A));

    pad.setButton(ZCB_BUTTON_X, false);
    EXPECT_THAT(frame(), ElementsAre("anyUp @ 2", "up @ 2", "padUp @ 2"));

    // The virtual pad can't cause a remapping, so the event is built by hand and names the pad by
    // its instance id.
    SDL_Event remapped{SDL_CONTROLLERDEVICEREMAPPED};
    remapped.cdevice.which = pad.id();
    input.queueEvent(remapped);
    EXPECT_THAT(frame(), ElementsAre("remapped @", "padRemapped @"));
}

TEST_F(ControlInputTest, AnAxisReadsZeroOnlyInsideItsDeadZone) {
    GameController& controller = plugIn();
    trace.watch(input.controllerAxisMotion(ZCA_LEFTY), "axis");
    trace.watch(controller.controllerAxisMotion(ZCA_LEFTY), "padAxis");
    EXPECT_EQ(controller.getDeadZone(ZCA_LEFTY), 0.0f);
    // Puts the edge exactly on raw value 8192, as raw values are divided by 32767.
    controller.setDeadZone(ZCA_LEFTY, 8192 / 32767.0f);

    // 8191 lies just inside and reads 0, while 8192 is on the edge and passes as 8192 / 32767 =
    // 0.250008, not rescaled. -32768 gives -1.00003, so the result isn't clamped to -1.
    // Neighbouring values differ because SDL reports an axis only when it changes.
    for (const auto& [raw, text] : std::initializer_list<std::pair<int16_t, std::string>>{
             {32767, "1"}, {8191, "0"}, {8192, "0.250008"}, {-8191, "0"}, {-32768, "-1.00003"}}) {
        pad.setAxis(ZCA_LEFTY, raw);
        EXPECT_THAT(frame(), ElementsAre("axis @ 1 " + text, "padAxis @ 1 " + text)) << raw;
    }

    // Dead zones are clamped to the range 0 to 1: 2 becomes 1 for the axes, then -0.5 becomes 0
    // for one of them.
    controller.setDeadZones(2.0f);
    controller.setDeadZone(ZCA_LEFTX, -0.5f);
    EXPECT_EQ(controller.getDeadZone(ZCA_TRIGGERRIGHT), 1.0f);
    EXPECT_EQ(controller.getDeadZone(ZCA_LEFTX), 0.0f);
}

TEST_F(ControlInputTest, APadThatComesBackIsTheSameObject) {
    GameController& controller = plugIn();
    trace.watch(controller.controllerAttached(), "padAttached");
    trace.watch(controller.controllerDetached(), "padDetached");
    controller.setDeadZones(0.25f);
    pad.setButton(ZCB_BUTTON_A, true);
    pad.setAxis(ZCA_LEFTX, 32767);
    // Delivers the press and the motion, for otherwise the zeros checked after unplugging would
    // prove nothing.
    frame();

    pad.unplug();
    EXPECT_THAT(frame(), ElementsAre("detached @", "padDetached @"));
    EXPECT_FALSE(controller.isConnected());
    // The button was never released, so it is the detaching that resets it.
    EXPECT_FALSE(controller.buttonIsPressed(ZCB_BUTTON_A));
    EXPECT_EQ(controller.getAxisValue(ZCA_LEFTX), 0.0f);

    pad.plugIn();
    EXPECT_THAT(frame(), ElementsAre("attached @", "padAttached @"));
    // The same address means that references, handlers and dead zones from before the break stay
    // valid.
    EXPECT_EQ(trace.object.get(), &controller);
    EXPECT_TRUE(controller.isConnected());
    EXPECT_EQ(controller.getDeadZone(ZCA_LEFTX), 0.25f);
    EXPECT_THAT(log.lines(), ElementsAre(AllOf(StartsWith("Contoller "), EndsWith(" disconnected")),
                                         AllOf(StartsWith("Contoller "), EndsWith(" reconnected"))));
}

TEST_F(ControlInputTest, APadThatWasThereAtStartUpIsAttachedAndLaterClosed) {
    pad.plugIn();
    // Read now, since unplug() closes the joystick that id() asks.
    const int32_t id = pad.id();
    ControlInput late;
    trace.watch(late.controllerAttached(), "attached");
    // No SDL event has been forwarded yet, so the input must have found the pad by itself.
    late.update();
    EXPECT_THAT(trace.take(), ElementsAre("attached @"));

    // SDL announces the pad too, so it is attached a second time.
    const auto forwardEvents = [&] {
        // Does the work of frame() for the second input, which frame() doesn't serve.
        for (SDL_Event event; SDL_PollEvent(&event);)
            late.queueEvent(event);
        late.update();
    };
    forwardEvents();
    EXPECT_THAT(trace.take(), ElementsAre("attached @"));

    pad.unplug();
    forwardEvents();
    // SDL searches only open controllers here, and one opened twice must be closed twice. Null
    // therefore shows that the two attachments left nothing open.
    EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr);
}

TEST_F(ControlInputTest, DropsEventsOfUnknownDevices) {
    trace.watch(input.controllerButtonDown(ZCB_ANY), "anyDown");
    for (const SDL_EventType type : {SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN,
                                     SDL_CONTROLLERDEVICEREMAPPED, SDL_CONTROLLERDEVICEREMOVED}) {
        SDL_Event event{type};
        // The field lies at the same place in the device, axis and button events, so one
        // assignment fits all five types. No pad is plugged in, so 42 matches nothing.
        event.cdevice.which = 42;
        input.queueEvent(event);
    }
    EXPECT_THAT(frame(), IsEmpty());
}

} // namespace Zorvik::Test
