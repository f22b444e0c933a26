#include "include/Tracked.as"

enum Side { LEFT = -1, RIGHT = 1 }

class Plain {}

void editing() {
    int[] numbers = {1, 2, 3};
    numbers.insertAt(0, 0);
    numbers.insertAt(4, 4);
    numbers.removeAt(2);
    numbers.add(numbers[1]);
    check(numbers == Array<int> = {0, 1, 3, 4, 1}, "insert, remove and add");
    numbers.removeLast();
    numbers.reverse();
    check(numbers == Array<int> = {4, 3, 1, 0}, "reverse");

    Array<int> copy = numbers;
    numbers.setCapacity(100);
    numbers.resize(1);
    numbers = numbers;
    check(numbers.length() == 1 && numbers[0] == 4 && copy.length() == 4 && copy != numbers, "copies are separate");
    numbers.clear();
    check(numbers.isEmpty() && numbers == Array<int> = {}, "clear");
    check(Array<int16>(2, -7) == Array<int16> = {-7, -7}, "filling");

    Array<Array<int>> rows = {{1}, {2, 3}};
    rows = rows[1].isEmpty() ? rows : Array<Array<int>> = {rows[1], rows[0]};
    check(rows[0][1] == 3 && rows[1].length() == 1, "nested arrays");

    Array<Vector3> points = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
    points.add(points[0]);
    points[0].x = 9;
    checkNear(points[1] + points[2], Vector3(5, 7, 9), "value types");
}

void numbersCompareAtTheirWidth() {
    Array<int64> wide = {0x200000001, 0x100000001, -1};
    wide.sortAsc();
    check(wide[0] == -1 && wide[2] == 0x200000001 && wide.find(0x200000001) == 2 && wide.find(1) == -1, "int64");

    Array<int8> bytes = {1, -1, 0};
    Array<uint8> unsignedBytes = {255, 1, 0};
    Array<uint> words = {0xFFFFFFFF, 1};
    Array<Side> sides = {RIGHT, LEFT};
    Array<bool> flags = {true, false};
    bytes.sortAsc();
    unsignedBytes.sortAsc();
    words.sortAsc();
    sides.sortAsc();
    flags.sortAsc();
    check(bytes[0] == -1 && unsignedBytes[2] == 255 && words[0] == 1 && sides[0] == LEFT && !flags[0], "signedness");

    const float nan = fpFromIEEE(uint(0x7FC00000));
    Array<float> reals = {nan, -0.0f, 0.0f};
    check(reals.find(nan) == -1 && reals.find(0) == 1 && reals.find(2, 0) == 2 && reals.find(9, 0) == -1, "floats");

    Array<int> part = {9, 1, 3, 2, 0};
    part.sortDesc(1, 3);
    part.sortAsc(7, 1);
    check(part == Array<int> = {9, 3, 2, 1, 0}, "sorting a range");
}

void objects() {
    Array<Tracked> items(3);
    checkEqual(alive, 3, "default objects");
    items.clear();
    for (int i = 0; i < 37; ++i)
        items.add(Tracked(i * 7 % 5, i));
    items.sortDesc();
    for (uint i = 1; i < items.length(); ++i)
        check(items[i - 1].key > items[i].key || (items[i - 1].key == items[i].key && items[i - 1].tag < items[i].tag),
              "a stable order");

    Tracked@ second = items[1];
    check(items.find(second) == 0 && items.findByRef(second) == 1 && items.findByRef(2, second) == -1, "finding");
    items = Array<Tracked> = {Tracked(10), Tracked(11)};
    check(second is items[1] && second.key == 11, "assignment goes into the objects that are there");

    Array<Plain> a(1), b(1);
    check(a != b, "objects that can't be compared differ");
}

void handles() {
    Tracked one(1), two(2);
    Array<Tracked@> items = {two, null, one};
    check(items.find(Tracked(1)) == 2 && items.findByRef(Tracked(1)) == -1 && items.findByRef(one) == 2, "finding");
    items.sortAsc();
    check(items[0] is null && items[1] is one && items[2] is two, "null sorts first");
    Array<Tracked@> copy(5);
    copy = items;
    check(copy.length() == 3 && copy[2] is two, "a copy shares the objects");

    Array<String@> names = {null, String("b"), String("a")};
    Array<String@> others = {String("c"), String("b"), String("a")};
    check(names.find("a") == 2 && names.find(null) == 0 && others.find(null) == -1, "null equals only null");
    check(names != others && others != names, "comparing with null");
    names.sortDesc();
    check(names[0] == "b" && names[2] is null, "sorting strings");
}

class Node {
    Tracked mark;
    Array<Node@> links;
    Array<Node> children;
}

void cycles() {
    Node node;
    node.links.add(node);
    node.children.resize(1);
    node.children[0].links.add(node);
}

void assigningFromAnElement() {
    Array<Node> tree(2);
    tree[1].children.resize(1);
    tree[1].children[0].mark.key = 5;
    tree = tree[1].children;
    check(tree.length() == 1 && tree[0].mark.key == 5, "assigning from an element that is dropped");
}

Array<Meddler@> meddlers;

class Meddler {
    bool clearsInDestructor = false;
    ~Meddler() {
        if (clearsInDestructor)
            meddlers.clear();
    }
    int opCmp(const Meddler &in) const {
        try {
            meddlers.clear();
        } catch {
        }
        return rand() % 3 - 1;
    }
}

void scriptCodeCannotCorruptTheArray() {
    for (int i = 0; i < 50; ++i)
        meddlers.add(Meddler());
    meddlers.sortAsc();
    checkEqual(meddlers.length(), 50, "the length after a sort with a wild comparison");
    meddlers[3].clearsInDestructor = true;
    meddlers.removeAt(3);
    collect();
    check(meddlers.isEmpty(), "a destructor may use the array");
}

void test() {
    editing();
    numbersCompareAtTheirWidth();
    checkLeavesNothing(objects, "objects");
    checkLeavesNothing(handles, "handles");
    checkLeavesNothing(cycles, "cycles");
    checkLeavesNothing(assigningFromAnElement, "a tree");
    scriptCodeCannotCorruptTheArray();
}
