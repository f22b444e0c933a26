//! concurrent
#include "../include/Test.as"

// A one-shot timer without a period ticks in the first frame after each start, however short that frame is.
Timer@ once;
Timer@ dropped;
int ticks = 0;
int steps = 0;

void countTick() {
    ++ticks;
}

void countStep(float frameMs) {
    check(frameMs >= 0 && frameMs <= 250, "the frame time");
    ++steps;
}

Timer@ startTimer() {
    Timer@ timer = control.createTimer(0, false);
    timer.elapsed += countTick;
    timer.start();
    return timer;
}

void test() {
    @once = startTimer();
    @dropped = startTimer();
    dropped.elapsed += function() { @dropped = null; };
    startTimer();
    control.stepped += countStep;
    control.stepped += countStep;

    afterFrames(3, function() {
        checkEqual(ticks, 2, "ticks of the timers that were kept");
        check(dropped is null);
        check(steps >= 4 && steps % 2 == 0, "a callback that was added twice runs twice");
        once.start();
        once.pause();
    });
    afterFrames(5, function() {
        checkEqual(ticks, 2, "ticks while paused");
        once.start();
    });
    afterFrames(6, function() { checkEqual(ticks, 3, "ticks after a new start"); });
}
