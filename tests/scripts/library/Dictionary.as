#include "include/Tracked.as"

enum Mode { OFF, ON, BROKEN = -3 }
interface Unrelated {}

void numbers() {
    Dictionary d = {{"a", 1}, {"flag", true}, {"b", 2.5f}, {"none", null}, {"small", int8(-2)}, {"mode", BROKEN},
                    {"big", uint(0xFFFFFFFF)}, {"at", Vector3(1, 2, 3)}, {"name", "Ada"}, {"a", 3}};
    checkEqual(d.getSize(), 9, "the size");
    check(int(d["a"]) == 3 && double(d["b"]) == 2.5 && int(d["small"]) == -2 && int64(d["big"]) > 0, "list");
    check(int(d["b"]) == 2 && double(d["flag"]) == 1 && int(d["mode"]) == -3 && int(d["name"]) == 0, "conversions");
    checkNear(Vector3(d["at"]), Vector3(1, 2, 3), "a value type");

    String name;
    check(d.get("name", name) && name == "Ada" && !d.get("a", name) && !d.get("Name", name), "getting an object");
    bool flag = false;
    check(!d.get("a", flag) && flag, "a conversion to bool writes, yet fails");
    d.set("a", 1.9);
    check(Mode(d["a"]) == ON && Mode(d["mode"]) == BROKEN, "conversions to an enum");
}

void entries() {
    Dictionary d;
    check(d.isEmpty() && d.getKeys().isEmpty() && !d.delete("x"), "an empty dictionary");
    d["x"];
    d["Key"] = 1;
    d["key"] = d["Key"];
    Array<String>@ keys = d.getKeys();
    keys.sortAsc();
    check(keys == Array<String> = {"Key", "key", "x"}, "indexing inserts");
    check(d.delete("Key") && !d.exists("Key") && int(d["key"]) == 1, "delete");
    d.deleteAll();
    check(d.isEmpty(), "deleteAll");
}

int calls = 0;
void count() {
    ++calls;
}

void objectsAndHandles() {
    Tracked item(1);
    Dictionary d = {{"listed", @item}};
    d.set("copy", item);
    d.set("handle", @item);
    const Tracked@ constant = item;
    @d["const"] = constant;
    d.set("action", @count);
    item.key = 2;

    d = d;
    d["copy"] = d["copy"];
    Dictionary other;
    other = d;
    cast<Tracked>(d["copy"]).key = 3;
    check(cast<Tracked>(other["copy"]).key == 1 && cast<Tracked>(other["listed"]) is item, "copies and handles");

    Tracked@ handle;
    Tracked value;
    Unrelated@ unrelated;
    Action@ action;
    check(d.get("handle", value) && value.key == 2, "a handle reads as an object");
    check(d.get("handle", @unrelated) && unrelated is null, "another class gives null");
    check(!d.get("const", @handle) && d.get("const", @constant) && constant is item, "const stays const");
    check(d.get("action", @handle) && handle is null && d.get("handle", @action) && action is null, "no function");
    cast<Action>(d["action"])();
    checkEqual(calls, 1, "calls");
}

void cycles() {
    Dictionary outer = {{"mark", Tracked()}};
    Array<Dictionary@> list = {outer};
    outer.set("self", @outer);
    outer.set("list", list);
}

Dictionary registry;

class Unregisters {
    ~Unregisters() { registry.deleteAll(); }
}

void test() {
    numbers();
    entries();
    checkLeavesNothing(objectsAndHandles, "objects");
    checkLeavesNothing(cycles, "cycles");

    registry.set("a", @Unregisters());
    registry.set("a", 1);
    check(registry.isEmpty(), "a destructor may use the dictionary");
}
