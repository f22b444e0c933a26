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

/// Runs the action, and checks that all the Tracked objects it made are gone after a collection.
void checkLeavesNothing(Action@ action, const String &in what) {
    action();
    collect();
    checkEqual(alive, 0, "the number of objects left by " + what);
}
