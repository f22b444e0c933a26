#include "../../include/Test.as"

/// How many Tracked objects there are.
int alive = 0;

/// Compares and hashes by its key. The tag tells equal ones apart.
class Tracked {
    int key = 0;
    int tag = 0;

    Tracked() { ++alive; }
    Tracked(int k, int t = 0) {
        ++alive;
        key = k;
        tag = t;
    }
    ~Tracked() { --alive; }

    int opCmp(const Tracked &in other) const { return key - other.key; }
    uint64 hash() const { return key % 2; }
}

void collect() {
    control.script.CollectGarbage();
}

class Step {
    Action@ action;
    String what;
}

/// Those that `checkLeavesNothing` has yet to run, in order.
Array<Step@> steps;

/// Runs the action in a frame of its own, after those given before, and checks in the next frame that all the Tracked
/// objects it made are gone after a collection: what a container keeps while what it lent may still be in use goes
/// when the call that let it go returns to the engine at the latest.
void checkLeavesNothing(Action@ action, const String &in what) {
    Step step;
    @step.action = action;
    step.what = what;
    steps.add(step);
    if (steps.length() == 1)
        afterFrames(1, runStep);
}

void runStep() {
    steps[0].action();
    afterFrames(1, function() {
        collect();
        checkEqual(alive, 0, "the number of objects left by " + steps[0].what);
        steps.removeAt(0);
        if (!steps.isEmpty())
            runStep();
    });
}
