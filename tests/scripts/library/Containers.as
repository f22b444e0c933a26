#include "include/Tracked.as"

enum Team { HOME, AWAY }

void sequences() {
    Vector<int> vector = {3, 1};
    vector.reserve(10);
    vector.push_back(2);
    vector.insert(1, vector[2]);
    vector.erase(0);
    vector.back() = 7;
    check(vector.values() == Array<int> = {2, 1, 7}, "Vector");
    vector.sort(false);
    vector.pop_back();
    check(vector.front() == 7 && vector.size() == 2 && vector.find(2) == 1 && !vector.contains(1), "a sorted Vector");

    Deque<String> deque = {"b"};
    deque.push_front("c");
    deque.push_back("a");
    deque.sort();
    deque.pop_front();
    check(deque[0] == "b" && deque.back() == "c" && deque.contains("c"), "Deque");

    List<int8> list = {1, 2, 3, 4, 5};
    list.insert(4, -1);
    list.erase(1);
    list.push_front(0);
    check(list.values() == Array<int8> = {0, 1, 3, 4, -1, 5}, "List");
    List<int8> copy = {9};
    copy = list;
    copy = copy;
    list.clear();
    check(list.empty() && copy.size() == 6, "copies are separate");
}

void sequencesOfObjects() {
    Tracked one(1);
    List<Tracked> values = {Tracked(2), one};
    Vector<Tracked@> handles = {Tracked(2), null, one};
    values.sort();
    handles.sort();
    one.key = 5;
    check(values.front().key == 1 && values.find(Tracked(2)) == 1, "objects are copied");
    check(handles[0] is null && handles[1] is one && handles.values()[1] is one, "handles are shared");
    values.pop_front();
    handles = Vector<Tracked@>();
}

void sets() {
    Set<String> words = {"pear", "apple", "pear"};
    check(words.insert("fig") && !words.insert("apple") && words.erase("pear") && !words.erase("pear"), "results");
    check(words.values() == Array<String> = {"apple", "fig"}, "a Set is in order");

    const float nan = fpFromIEEE(uint(0x7FC00000));
    Set<float> ordered = {nan, 1, 0, -0.0f, nan, -1};
    Unordered_set<float> hashed = {nan, 1, 0, -0.0f, -nan, -1};
    check(ordered.size() == 4 && ordered.values()[0] == -1 && ordered.contains(nan), "ordered float keys");
    check(hashed.size() == 4 && hashed.erase(nan) && hashed.contains(1), "hashed float keys");

    Tracked a(1), b(1);
    Set<Tracked@> orderedHandles = {a, b, a, null};
    Unordered_set<Tracked@> hashedHandles = {a, b, a, null};
    check(orderedHandles.size() == 3 && hashedHandles.size() == 3 && !hashedHandles.contains(Tracked(1)),
          "handles go by identity");

    Set<Tracked> orderedObjects = {Tracked(3), a, b};
    Unordered_set<Tracked> hashedObjects = {Tracked(3), a, b, Tracked(2)};
    check(orderedObjects.size() == 2 && orderedObjects.values()[1].key == 3, "objects go by opCmp");
    check(hashedObjects.size() == 3 && hashedObjects.erase(Tracked(3)) && hashedObjects.contains(a), "and by hash");
}

void maps() {
    Map<String, int> ages = {{"b", 2}, {"a", 1}, {"b", 3}};
    ages.insert("a", 4);
    ages["c"] += 5;
    check(ages.keys() == Array<String> = {"a", "b", "c"}, "keys");
    check(ages.values() == Array<int> = {4, 3, 5}, "values");
    int age = 0;
    check(ages.find("b", age) && age == 3 && !ages.find("z", age) && ages.erase("b") && ages.size() == 2, "find");
    const Map<String, int>@ view = ages;
    checkEqual(view["c"], 5, "a const index");

    Map<int8, double> mixedWidths = {{2, 0.5}, {-1, 1.5}};
    check(mixedWidths.keys()[0] == -1 && mixedWidths[2] == 0.5, "a list of pairs of different sizes");

    Tracked captain(1);
    Unordered_map<Team, Tracked@> captains = {{HOME, captain}};
    @captains[AWAY] = Tracked(2);
    Tracked@ found;
    check(captains.find(HOME, @found) && found is captain, "handles as values");
    Unordered_map<Team, Tracked@> copy;
    copy = captains;
    captains.insert(AWAY, null);
    check(copy[AWAY].key == 2 && captains[AWAY] is null, "copies are separate");

    Unordered_map<String, Array<Tracked>> groups;
    groups["x"].add(captain);
    Array<Tracked> group;
    check(groups.find("x", group) && group.length() == 1 && groups.values()[0][0].key == 1, "containers as values");
}

class Node {
    Tracked mark;
    Vector<Node@> vector;
    List<Node@> list;
    Deque<Node@> deque;
    Set<Node@> set;
    Unordered_set<Node@> hashedSet;
    Map<int, Node@> map;
    Unordered_map<Node@, int> hashedMap;
}

void cycles() {
    Node node;
    node.vector.push_back(node);
    node.list.push_back(node);
    node.deque.push_back(node);
    node.set.insert(node);
    node.hashedSet.insert(node);
    node.map.insert(1, node);
    node.hashedMap.insert(node, 1);
    collect();
    check(node.map[1] is node, "a cycle that is in use stays");
}

Set<Meddler> meddlers;
int refusals = 0;

class Meddler {
    int key;
    int opCmp(const Meddler &in other) const {
        try {
            meddlers.clear();
        } catch {
            ++refusals;
        }
        return key - other.key;
    }
}

Array<Quitter>@ doomedArray;
List<Quitter>@ doomedList;
Map<Quitter, Quitter>@ doomedMap;

/// Drops the container that it is in.
class Quitter {
    bool armed = false;
    ~Quitter() { quit(); }
    int opCmp(const Quitter &in) const {
        quit();
        return 1;
    }
    void quit() const {
        if (!armed)
            return;
        @doomedArray = null;
        @doomedList = null;
        @doomedMap = null;
    }
}

void elementsMayDropTheirContainer() {
    Quitter quitter;
    @doomedArray = Array<Quitter>(3);
    doomedArray[0].armed = true;
    doomedArray.clear();
    check(doomedArray is null, "an array is dropped by a destructor");

    @doomedList = List<Quitter> = {quitter, quitter};
    doomedList.front().armed = true;
    check(doomedList.find(quitter) < 0 && doomedList is null, "a list is dropped by a comparison");

    @doomedMap = Map<Quitter, Quitter>();
    doomedMap[quitter].armed = true;
    doomedMap.clear();
    check(doomedMap is null, "a map is dropped by a destructor");
}

void test() {
    elementsMayDropTheirContainer();
    sequences();
    checkLeavesNothing(sequencesOfObjects, "sequences");
    checkLeavesNothing(sets, "sets");
    checkLeavesNothing(maps, "maps");
    checkLeavesNothing(cycles, "cycles");

    Meddler meddler;
    for (meddler.key = 0; meddler.key < 5; ++meddler.key)
        meddlers.insert(meddler);
    check(meddlers.size() == 5 && refusals > 0, "a comparison can't change the container");
}
