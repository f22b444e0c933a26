// Elements whose methods try to empty the containers that are being copied, compared, sorted, searched or hashed.
// Those containers can't change meanwhile, and the operation ends as if nothing had meddled. A dictionary's value that
// is assigned to may go meanwhile: the assignment then raises.
#include "include/Tracked.as"

const int COUNT = 4;

/// What an element's methods do besides their job, when set.
Action@ meddling;
bool inMeddling = false;
/// Copying a value into a container comes before the container is walked, so it may change that container.
bool copiesMeddle = true;
int refusals = 0;
/// What the last operation answered.
int answer = 0;

class Meddler {
    Tracked mark;
    int key;

    Meddler() {}
    Meddler(int k) { key = k; }

    Meddler& opAssign(const Meddler &in other) {
        key = copiesMeddle ? keyAfterMeddling(other) : other.key;
        return this;
    }
    bool opEquals(const Meddler &in other) const { return key == keyAfterMeddling(other); }
    int opCmp(const Meddler &in other) const { return key - keyAfterMeddling(other); }
    uint64 hash() const {
        meddle();
        return key;
    }
}

/// Uses the other element after the meddling as much as a method can: reads it, takes a handle and drops it.
int keyAfterMeddling(const Meddler &in other) {
    meddle();
    const Meddler@ held = other;
    @held = null;
    return other.key;
}

void meddle() {
    if (meddling is null || inMeddling)
        return;
    inMeddling = true;
    meddling();
    inMeddling = false;
}

/// Counts a refused change. `attempt` is one step of a meddling.
void tryTo(Action@ attempt) {
    try {
        attempt();
    } catch {
        ++refusals;
    }
}

/// Runs `operation` while the elements' methods meddle by `meddle`, and checks that some attempt was refused.
void whileMeddling(Action@ meddle, Action@ operation, const String &in what) {
    refusals = 0;
    @meddling = meddle;
    operation();
    @meddling = null;
    check(refusals > 0, what + " lets its containers change");
}

// Each kind has two containers, `a` and `b`, with the keys 0 to COUNT - 1 in order. Their elements try to empty both:
// the ones that the operation walks refuse, the others empty.

Array<Meddler>@ arrayA;
Array<Meddler>@ arrayB;

void fillArrays() {
    @arrayA = Array<Meddler>();
    @arrayB = Array<Meddler>();
    for (int i = 0; i < COUNT; ++i) {
        arrayA.add(Meddler(i));
        arrayB.add(Meddler(i));
    }
}

void emptyArrays() {
    tryTo(function() { arrayA.clear(); });
    tryTo(function() { arrayB.resize(0); });
}

void arrays() {
    fillArrays();
    whileMeddling(emptyArrays, function() { arrayA.sortDesc(); }, "Array sortDesc");
    check(arrayA.length() == COUNT && arrayA[0].key == COUNT - 1 && arrayB.isEmpty(), "Array sortDesc");

    fillArrays();
    whileMeddling(emptyArrays, function() { answer = arrayA == arrayB ? 1 : 0; }, "Array opEquals");
    check(answer == 1 && arrayB.length() == COUNT, "Array opEquals compares all that there was");

    fillArrays();
    whileMeddling(emptyArrays, function() { answer = arrayA.find(arrayB[2]); }, "Array find");
    check(answer == 2 && arrayA.length() == COUNT && arrayB.isEmpty(), "Array find of an element of an emptied array");

    fillArrays();
    arrayA.reverse();
    arrayA.removeLast();
    whileMeddling(emptyArrays, function() { arrayA = arrayB; }, "Array opAssign");
    check(arrayA == arrayB && arrayB.length() == COUNT, "Array opAssign");
    @arrayA = null;
    @arrayB = null;
}

Array<Meddler@>@ handlesA;
Array<Meddler@>@ handlesB;

/// Handles can be pointed elsewhere meanwhile, which lets go of the objects that are being compared.
void arraysOfHandles() {
    @handlesA = Array<Meddler@>();
    @handlesB = Array<Meddler@>();
    for (int i = 0; i < COUNT; ++i) {
        handlesA.add(Meddler(i));
        handlesB.add(Meddler(i));
    }
    @meddling = function() {
        for (uint i = 0; i < handlesA.length(); ++i) {
            @handlesA[i] = Meddler(9);
            @handlesB[i] = Meddler(9);
        }
    };
    const bool same = handlesA == handlesB;
    handlesA.sortDesc();
    const int at = handlesB.find(Meddler(9));
    @meddling = null;
    check(same && at == 0 && handlesA.length() == COUNT, "elements replaced during a walk");
    @handlesA = null;
    @handlesB = null;
}

Vector<Meddler>@ vectorA;
Vector<Meddler>@ vectorB;
List<Meddler>@ listA;
List<Meddler>@ listB;
Deque<Meddler>@ dequeA;
Deque<Meddler>@ dequeB;

void fillSequences() {
    @vectorA = Vector<Meddler>();
    @vectorB = Vector<Meddler>();
    @listA = List<Meddler>();
    @listB = List<Meddler>();
    @dequeA = Deque<Meddler>();
    @dequeB = Deque<Meddler>();
    for (int i = 0; i < COUNT; ++i) {
        vectorA.push_back(Meddler(i));
        vectorB.push_back(Meddler(i));
        listA.push_back(Meddler(i));
        listB.push_back(Meddler(i));
        dequeA.push_back(Meddler(i));
        dequeB.push_back(Meddler(i));
    }
}

enum Kind { VECTOR, LIST, DEQUE, SET, HASHED_SET, MAP, HASHED_MAP }

/// Whose elements are at work.
Kind kind;

void emptySequences() {
    if (kind == VECTOR) {
        tryTo(function() { vectorA.clear(); });
        tryTo(function() { vectorB.clear(); });
    } else if (kind == LIST) {
        tryTo(function() { listA.clear(); });
        tryTo(function() { listB.clear(); });
    } else {
        tryTo(function() { dequeA.clear(); });
        tryTo(function() { dequeB.clear(); });
    }
}

bool sequencesHold(uint a, uint b) {
    return vectorA.size() == a && listA.size() == a && dequeA.size() == a && vectorB.size() == b &&
           listB.size() == b && dequeB.size() == b;
}

void sequences() {
    fillSequences();
    whileMeddling(emptySequences, function() {
        kind = VECTOR;
        vectorA.sort(false);
        kind = LIST;
        listA.sort(false);
        kind = DEQUE;
        dequeA.sort(false);
    }, "sort");
    check(sequencesHold(COUNT, 0) && vectorA[0].key == COUNT - 1 && listA.front().key == COUNT - 1 &&
          dequeA[0].key == COUNT - 1, "sort");

    fillSequences();
    whileMeddling(emptySequences, function() {
        kind = VECTOR;
        answer = vectorA.find(vectorB[1]);
        kind = LIST;
        answer += listA.find(listB.back());
        kind = DEQUE;
        answer += dequeA.find(dequeB[2]);
    }, "find");
    check(answer == 1 + (COUNT - 1) + 2 && sequencesHold(COUNT, 0), "find");

    fillSequences();
    vectorA.pop_back();
    listA.clear();
    whileMeddling(emptySequences, function() {
        kind = VECTOR;
        vectorA = vectorB;
        kind = LIST;
        listA = listB;
        kind = DEQUE;
        dequeA = dequeB;
    }, "opAssign");
    check(sequencesHold(COUNT, COUNT) && vectorA[3].key == 3 && listA.back().key == 3 && dequeA[3].key == 3,
          "opAssign");
    @vectorA = null;
    @vectorB = null;
    @listA = null;
    @listB = null;
    @dequeA = null;
    @dequeB = null;
}

Set<Meddler>@ setA;
Set<Meddler>@ setB;
Unordered_set<Meddler>@ hashedA;
Unordered_set<Meddler>@ hashedB;
Map<Meddler, Meddler>@ mapA;
Map<Meddler, Meddler>@ mapB;
Unordered_map<Meddler, int>@ hashedMapA;
Unordered_map<Meddler, int>@ hashedMapB;
Meddler@ copiedOut;

void fillTables() {
    @setA = Set<Meddler>();
    @setB = Set<Meddler>();
    @hashedA = Unordered_set<Meddler>();
    @hashedB = Unordered_set<Meddler>();
    @mapA = Map<Meddler, Meddler>();
    @mapB = Map<Meddler, Meddler>();
    @hashedMapA = Unordered_map<Meddler, int>();
    @hashedMapB = Unordered_map<Meddler, int>();
    for (int i = 0; i < COUNT; ++i) {
        setA.insert(Meddler(i));
        setB.insert(Meddler(i));
        hashedA.insert(Meddler(i));
        hashedB.insert(Meddler(i));
        mapA.insert(Meddler(i), Meddler(i));
        mapB.insert(Meddler(i), Meddler(i));
        hashedMapA.insert(Meddler(i), i);
        hashedMapB.insert(Meddler(i), i);
    }
}

void emptyTables() {
    if (kind == SET) {
        tryTo(function() { setA.clear(); });
        tryTo(function() { setB.clear(); });
    } else if (kind == HASHED_SET) {
        tryTo(function() { hashedA.clear(); });
        tryTo(function() { hashedB.clear(); });
    } else if (kind == MAP) {
        tryTo(function() { mapA.clear(); });
        tryTo(function() { mapB.clear(); });
    } else {
        tryTo(function() { hashedMapA.clear(); });
        tryTo(function() { hashedMapB.clear(); });
    }
}

bool tablesHold(uint a, uint b) {
    return setA.size() == a && hashedA.size() == a && mapA.size() == a && hashedMapA.size() == a &&
           setB.size() == b && hashedB.size() == b && mapB.size() == b && hashedMapB.size() == b;
}

void tables() {
    // Inserting orders and hashes the keys.
    fillTables();
    copiesMeddle = false;
    whileMeddling(emptyTables, function() {
        kind = SET;
        setA.insert(Meddler(COUNT));
        kind = HASHED_SET;
        hashedA.insert(Meddler(COUNT));
        kind = MAP;
        mapA[Meddler(COUNT)] = Meddler(COUNT);
        kind = HASHED_MAP;
        hashedMapA.insert(Meddler(COUNT), COUNT);
    }, "insert");
    copiesMeddle = true;
    check(tablesHold(COUNT + 1, 0), "insert");
    check(mapA.keys()[COUNT].key == COUNT && hashedMapA[Meddler(COUNT)] == COUNT, "insert");

    fillTables();
    whileMeddling(emptyTables, function() {
        kind = SET;
        bool found = setA.contains(Meddler(1));
        kind = HASHED_SET;
        found = found && hashedA.contains(Meddler(2));
        kind = MAP;
        found = found && mapA.contains(Meddler(3)) && mapA[Meddler(3)].key == 3;
        kind = HASHED_MAP;
        found = found && hashedMapA.contains(Meddler(0)) && !hashedMapA.contains(Meddler(COUNT));
        answer = found ? 1 : 0;
    }, "find");
    check(answer == 1 && tablesHold(COUNT, 0), "find");

    fillTables();
    @copiedOut = Meddler();
    whileMeddling(emptyTables, function() {
        kind = MAP;
        answer = mapA.find(Meddler(2), copiedOut) ? copiedOut.key : -1;
    }, "Map find");
    checkEqual(answer, 2, "Map find copies the value out");

    fillTables();
    setA.clear();
    hashedMapA.clear();
    whileMeddling(emptyTables, function() {
        kind = SET;
        setA = setB;
        kind = HASHED_SET;
        hashedA = hashedB;
        kind = MAP;
        mapA = mapB;
        kind = HASHED_MAP;
        hashedMapA = hashedMapB;
    }, "opAssign");
    check(tablesHold(COUNT, COUNT) && mapA[Meddler(3)].key == 3 && hashedMapA[Meddler(2)] == 2, "opAssign");
    @setA = null;
    @setB = null;
    @hashedA = null;
    @hashedB = null;
    @mapA = null;
    @mapB = null;
    @hashedMapA = null;
    @hashedMapB = null;
    @copiedOut = null;
}

Dictionary@ dictionaryA;
Dictionary@ dictionaryB;

void dictionaries() {
    @dictionaryA = Dictionary();
    @dictionaryB = Dictionary();
    for (int i = 0; i < COUNT; ++i)
        dictionaryB.set(String(i), Meddler(i));
    whileMeddling(function() {
        tryTo(function() { dictionaryB.deleteAll(); });
        tryTo(function() { dictionaryB.delete("0"); });
        tryTo(function() { dictionaryB.set("new", 1); });
        dictionaryB.set("0", Meddler(5));
    }, function() { dictionaryA = dictionaryB; }, "Dictionary opAssign");
    check(dictionaryA.getSize() == COUNT && dictionaryB.getSize() == COUNT, "Dictionary opAssign");

    // Copying a value out lets the dictionary replace and drop it meanwhile.
    Meddler copy;
    @meddling = function() {
        dictionaryB.set("1", Meddler(6));
        dictionaryB.delete("1");
    };
    const bool found = dictionaryB.get("1", copy);
    @meddling = null;
    check(found && copy.key == 1 && !dictionaryB.exists("1"), "Dictionary get of a value that goes meanwhile");
    @dictionaryA = null;
    @dictionaryB = null;
}

/// Meddles when it goes, as a value that an assignment replaces.
class Leaver {
    Tracked mark;

    ~Leaver() { meddle(); }
}

Array<DictionaryValue>@ values;

/// Runs `assignment` while the elements' methods meddle by `meddle`, and says whether it raised.
bool raisesWhileMeddling(Action@ meddle, Action@ assignment) {
    refusals = 0;
    @meddling = meddle;
    tryTo(assignment);
    @meddling = null;
    return refusals > 0;
}

/// Assigning an object to a value copies it, and the copy may take the value away. Then nothing is stored.
void assignmentsToDictionaryValues() {
    const Array<Action@> losses = {
        function() { dictionaryB.delete("k"); },
        function() { dictionaryB.deleteAll(); },
        function() { dictionaryB = dictionaryA; }
    };
    const Array<Action@> assignments = {
        function() { dictionaryB["k"] = Meddler(7); },
        function() { dictionaryB["k"] = dictionaryA["j"]; }
    };
    for (uint assignment = 0; assignment < assignments.length(); ++assignment) {
        for (uint loss = 0; loss < losses.length(); ++loss) {
            @dictionaryA = {{"j", Meddler(8)}};
            @dictionaryB = {{"k", 1}};
            check(raisesWhileMeddling(losses[loss], assignments[assignment]) && !dictionaryB.exists("k"),
                  "assignment " + String(assignment) + " to a value that loss " + String(loss) + " takes away");
        }
        // The script engine holds the dictionary through the assignment, which stores the value before both go.
        @dictionaryB = {{"k", 1}};
        check(!raisesWhileMeddling(function() { @dictionaryB = null; }, assignments[assignment]) &&
              dictionaryB is null, "assignment " + String(assignment) + " to a dictionary that is dropped");
    }

    // The value stays where it is while keys are added.
    @dictionaryB = {{"k", 1}};
    check(!raisesWhileMeddling(function() {
        for (int i = 0; i < 64; ++i)
            dictionaryB.set("added " + String(i), i);
    }, function() { dictionaryB["k"] = Meddler(7); }), "an assignment while keys are added");
    Meddler copy;
    check(dictionaryB.getSize() == 65 && dictionaryB.get("k", copy) && copy.key == 7,
          "an assignment while keys are added");

    @values = Array<DictionaryValue>(2);
    check(raisesWhileMeddling(function() { values.clear(); }, function() { values[1] = Meddler(7); }) &&
          values.isEmpty(), "an assignment to an element of an array that is emptied");
    @values = null;

    // set looks the key up once it has copied the object, and keeps the dictionary till then.
    @meddling = function() { dictionaryB.delete("k"); };
    dictionaryB.set("k", Meddler(9));
    @meddling = null;
    check(dictionaryB.get("k", copy) && copy.key == 9, "set while its key is deleted");
    @meddling = function() { @dictionaryB = null; };
    dictionaryB.set("k", Meddler(9));
    @meddling = null;
    check(dictionaryB is null, "set while its dictionary is dropped");

    // The value that an assignment replaces goes last, and may take the new one with it. Then an assignment, whose
    // result is that value, raises.
    const Array<Action@> replacements = {
        function() { dictionaryB["k"] = 2; },
        function() { @dictionaryB["k"] = Meddler(7); },
        function() { dictionaryB.set("k", 2); }
    };
    for (uint replacement = 0; replacement < replacements.length(); ++replacement) {
        @dictionaryB = Dictionary();
        @dictionaryB["k"] = Leaver();
        const bool raised = raisesWhileMeddling(function() {
            dictionaryB.delete("k");
            @dictionaryB = null;
        }, replacements[replacement]);
        check(dictionaryB is null && raised == (replacement < 2),
              "replacement " + String(replacement) + " of a value that takes its dictionary");
    }
    @dictionaryA = null;
}

void test() {
    checkLeavesNothing(arrays, "arrays");
    checkLeavesNothing(arraysOfHandles, "arrays of handles");
    checkLeavesNothing(sequences, "sequences");
    checkLeavesNothing(tables, "tables");
    checkLeavesNothing(dictionaries, "dictionaries");
    checkLeavesNothing(assignmentsToDictionaryValues, "assignments to dictionary values");
}
