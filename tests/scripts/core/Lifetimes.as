#include "../include/Test.as"

Array<int> numbers;

class Tag : iRefObj {
    Object@ owner;
}

/// Lives on in a cycle when the last object that knows it has gone, and then has the engine call back into the script.
class Straggler : iRefObj, iNetMessage {
    Straggler@ self;
    Object@ owner;

    ~Straggler() {
        if (owner is null)
            return;
        NetworkPeer().registerMessageClass(Straggler(), function(message, peer) {});
        echo("the straggler has left");
    }

    uint8 getType() { return 0; }
}

class Leaver {
    ~Leaver() {
        Straggler straggler;
        @straggler.self = straggler;
        @straggler.owner = Object();
        @straggler.owner.userRef = straggler;
    }
}

Leaver leaver;

void test() {
    expectLog("the straggler has left");

    checkThrows(function() { control.createTimer(1, false).elapsed += Action(numbers.reverse); },
                "binding to an object whose death can't be observed");

    // The collector can't see this cycle, so the host has to end it, or the run ends with a leak and an error.
    Object object;
    Tag tag;
    @tag.owner = object;
    @object.userRef = tag;
}
