#include "../include/Test.as"

Array<int> numbers;

class Tag : iRefObj {
    Object@ owner;
}

void test() {
    checkThrows(function() { control.createTimer(1, false).elapsed += Action(numbers.reverse); },
                "binding to an object whose death can't be observed");

    // The collector can't see this cycle, so the host has to end it, or the run ends with a leak and an error.
    Object object;
    Tag tag;
    @tag.owner = object;
    @object.userRef = tag;
}
