#include "include/Tracked.as"

class Owner : iRefObj {}

void scriptObjects() {
    weakref<Tracked> empty;
    check(empty.get() is null && empty is null, "an empty reference");

    Tracked@ item = Tracked(1);
    weakref<Tracked> weak(item), assigned;
    const_weakref<Tracked> constant;
    assigned = item;
    @constant = weak;
    Tracked@ converted = weak;
    check(converted is item && constant.get() is item && weak is item && weak == assigned && constant == weak, "alive");
    check(weak != empty, "references to different objects");

    @item = @converted = null;
    checkEqual(alive, 0, "the number of objects");
    check(weak.get() is null && constant.get() is null && weak == assigned && weak !is null, "expired");
}

void engineObjects() {
    String@ text = String("kept");
    weakref<String> weak;
    @weak = text;
    check(weak.get() is text, "alive");
    @weak = null;
    check(weak.get() is null, "reset");
    @weak = text;
    @text = null;
    check(weak.get() is null, "expired");
}

void reusedAddress() {
    weakref<Tracked> old(Tracked(1));
    Tracked@ successor = Tracked(2);
    weakref<Tracked> fresh(successor);
    old = fresh;
    check(old.get() is successor, "assigning a reference whose object may lie where the dead one did");
}

void userReferences() {
    Owner owner;
    Tracked other;
    const weakref<Owner> toOwner(owner);
    const weakref<Tracked> toOther(other);
    const weakref<Control> toEngine(control);
    iRefObj@ a = toOwner, b = toOther, c = toEngine;
    check(a is owner && b is null && c is null, "the iRefObj cast");
}

void inContainers() {
    Tracked item;
    Array<weakref<Tracked>> weak = {weakref<Tracked>(item)};
    Array<const_weakref<Tracked>> constant;
    constant.add(const_weakref<Tracked>(item));
    check(weak[0].get() is item, "a weakref in an array");
    check(constant[0].get() is item, "a const_weakref in an array");
}

void test() {
    scriptObjects();
    engineObjects();
    checkLeavesNothing(reusedAddress, "assignment");
    checkLeavesNothing(userReferences, "casts");
    checkLeavesNothing(inContainers, "arrays");
}
