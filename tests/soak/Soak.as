// Builds, plays and drops one Round after another. The script that includes this defines PORT, LAPS, ROUNDS_PER_LAP
// and FRAMES_PER_ROUND. After each lap it rests with nothing but its window, and asks for a census (see Census.cpp).

#include "../scripts/include/Test.as"
#include "Round.as"

/// More than it takes a frame to reach the screen, and what it held to leave the GPU.
const uint FRAMES_TO_SETTLE = 4;

class Farewell {
    ~Farewell() { echo("Soak: ended in order"); }
}

Farewell farewell;
ResourcePool lastingPool;
Window@ window;
Window@ secondWindow;
Round@ round;
weakref<Round> droppedRound;
uint roundCount = 0;

Window@ openWindow() {
    Window@ opened = control.getRenderer().createWindow(VIEW_SIZE, VIEW_SIZE, false);
    opened.open();
    return opened;
}

void test() {
    echo("Soak: main");
    control.setRenderer(OpenGL4Renderer());
    @window = openWindow();
    echo("Soak: the window is open");
    startRound();
}

void startRound() {
    ++roundCount;
    Partition@ partition = Partition();
    if (roundCount % 2 == 1)
        @partition = OctreePartition();
    @round = Round(control, partition, roundCount % 3 == 0 ? lastingPool : ResourcePool(), PORT);
    window.addViewport(round.viewport);
    if (roundCount % 4 == 2) {
        @secondWindow = openWindow();
        secondWindow.addViewport(round.viewport);
    }
    echo("Soak: round " + String(roundCount) + " is built");
    afterFrames(FRAMES_PER_ROUND, endRound);
}

/// Games clear up more or less before they let go of a scene.
void clearUp() {
    if (roundCount % 4 == 1) {
        round.scene.clear();
        round.host.shutDown();
    } else if (roundCount % 4 == 3) {
        for (uint i = 0; i < round.objects.length(); ++i)
            round.scene.remove(round.objects[i]);
        control.removeScene(round.scene);
        round.client.shutDown();
    }
}

void endRound() {
    // The program ends when the user closes the last window, not when a script does. So leave that to the user.
    if (!round.hasPlayed() || !window.isOpen()) {
        afterFrames(1, endRound);
        return;
    }
    echo("Soak: round " + String(roundCount) + " is played");
    clearUp();
    window.removeViewport(0);
    @secondWindow = null;
    @droppedRound = round;
    @round = null;
    awaitCollection();
}

void awaitCollection() {
    if (droppedRound.get() !is null)
        afterFrames(1, awaitCollection);
    else if (roundCount % ROUNDS_PER_LAP != 0)
        startRound();
    else
        afterFrames(FRAMES_TO_SETTLE, endLap);
}

void endLap() {
    File().open("census", "w");
    afterFrames(FRAMES_TO_SETTLE, function() {
        echo("Soak: " + String(Test::frame) + " frames");
        if (roundCount < LAPS * ROUNDS_PER_LAP)
            startRound();
    });
}
