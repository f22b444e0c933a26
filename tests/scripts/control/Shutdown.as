//! concurrent
#include "../include/Test.as"

// Quits with everything still subscribed and held in globals, and uses the engine from a destructor.
class Player {
    Control@ app;
    Timer@ timer;

    Player(Control@ app) {
        @this.app = app;
        @timer = app.createTimer(1000, true);
        timer.elapsed += Action(this.onTick);
        timer.start();
        app.stepped += StepCallback(this.onStep);
        app.Input.keyDown(ZK_SPACE) += KeyStateCallback(this.onKey);
    }

    ~Player() {
        app.script.CollectGarbage();
        app.createTimer(1, false).start();
        app.stepped += function(frameMs) {};
        echo("the player has left");
    }

    void onTick() {}
    void onStep(float) {}
    void onKey(zKeyCode) {}
}

Player@ player;
StepCallback@ callback;

void test() {
    @player = Player(control);
    @callback = function(frameMs) {};
    control.stepped += callback;
    control.script.CollectGarbage();
    expectLog("the player has left");
    afterFrames(2, function() {});
}
