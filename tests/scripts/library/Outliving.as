// References into containers and dictionaries that script code may outlive: what indexing returns, while the value
// that an assignment replaces dies, and the keys that a container copies or hashes.
#include "include/Tracked.as"

/// What a Leaver does when it goes, when set.
Action@ onLeaving;
/// What a Key does when it is copied, when set.
Action@ onCopying;
bool inAction = false;
int raised = 0;

void run(Action@ action) {
    if (action is null || inAction)
        return;
    inAction = true;
    action();
    inAction = false;
}

/// Counts the exception of one step, so that the steps after it run.
void tryTo(Action@ attempt) {
    try {
        attempt();
    } catch {
        ++raised;
    }
}

class Leaver {
    Tracked mark;
    int tag;

    Leaver() {}
    Leaver(int t) { tag = t; }
    ~Leaver() { run(onLeaving); }
}

class Key {
    Tracked mark;
    int key;

    Key() {}
    Key(int k) { key = k; }
    Key& opAssign(const Key &in other) {
        key = other.key;
        run(onCopying);
        return this;
    }
    int opCmp(const Key &in other) const { return key - other.key; }
    bool opEquals(const Key &in other) const { return key == other.key; }
    uint64 hash() const { return key; }
}

Map<Key, Leaver@>@ map;
Unordered_map<Key, Leaver@>@ hashedMap;
Map<Key, Leaver>@ objectMap;

/// `m[k]` for a key that its own copy inserts, with a value whose destructor erases that key again.
void indexingAKeyThatItsCopyInserts() {
    @map = Map<Key, Leaver@>();
    @hashedMap = Unordered_map<Key, Leaver@>();
    @objectMap = Map<Key, Leaver>();
    @onCopying = function() {
        map.insert(Key(1), Leaver());
        hashedMap.insert(Key(1), Leaver());
        objectMap.insert(Key(1), Leaver());
    };
    @onLeaving = function() {
        map.erase(Key(1));
        hashedMap.erase(Key(1));
        objectMap.erase(Key(1));
    };
    raised = 0;
    tryTo(function() { @map[Key(1)] = Leaver(7); });
    tryTo(function() { @hashedMap[Key(1)] = Leaver(7); });
    tryTo(function() { objectMap[Key(1)].tag = 7; });
    @onCopying = null;
    // Whatever stays must be whole: each key once, with what was stored last.
    check(!map.contains(Key(1)) || map[Key(1)] is null || map[Key(1)].tag == 7, "Map");
    check(!hashedMap.contains(Key(1)) || hashedMap[Key(1)] is null || hashedMap[Key(1)].tag == 7, "Unordered_map");
    check(map.size() <= 1 && hashedMap.size() <= 1 && objectMap.size() <= 1, "sizes");
    @onLeaving = null;
    @map = null;
    @hashedMap = null;
    @objectMap = null;
}

class Inner {
    Tracked mark;
}

/// Converts to its member, as wrappers do.
class Wrapper {
    Inner inner;

    Inner@ opImplCast() { return inner; }
}

class ExplicitWrapper {
    Inner inner;

    Inner@ opCast() { return inner; }
}

interface Unrelated {}

void dictionaryConversions() {
    Wrapper wrapper;
    ExplicitWrapper explicitWrapper;
    Dictionary d = {{"w", @wrapper}, {"e", @explicitWrapper}, {"copy", wrapper}};
    Inner@ inner = cast<Inner>(d["w"]);
    check(inner is wrapper.inner, "cast through opImplCast");
    @inner = null;
    check(d.get("e", @inner) && inner is explicitWrapper.inner, "get through opCast");
    @inner = cast<Inner>(d["copy"]);
    check(inner !is null && inner !is wrapper.inner, "cast of a stored copy");
    // The plain cases stay as they were.
    check(cast<Wrapper>(d["w"]) is wrapper && cast<Unrelated>(d["w"]) is null, "a class and an interface");
    Unrelated@ unrelated;
    check(d.get("w", @unrelated) && unrelated is null, "get of an unrelated interface");
}

Array<Leaver@>@ array;
Vector<Leaver@>@ vector;
Deque<Leaver@>@ deque;
List<Leaver@>@ list;
Map<int, Leaver@>@ numberedMap;
Unordered_map<int, Leaver@>@ numberedHashedMap;
Array<Leaver@>@ spare;

void fillAll() {
    @array = {Leaver(), Leaver()};
    @vector = {Leaver(), Leaver()};
    @deque = {Leaver(), Leaver()};
    @list = {Leaver(), Leaver()};
    @numberedMap = {{0, Leaver()}, {1, Leaver()}};
    @numberedHashedMap = {{0, Leaver()}, {1, Leaver()}};
    @spare = {Leaver(), Leaver(), Leaver()};
}

void dropAll() {
    @array = null;
    @vector = null;
    @deque = null;
    @list = null;
    @numberedMap = null;
    @numberedHashedMap = null;
    @spare = null;
}

/// `@c[i] = x` where the object that the slot held changes the container as it dies.
void storesWhileTheOldHandleChangesItsContainer() {
    const Array<Action@> changes = {
        function() {
            tryTo(function() { array.resize(200); });
            tryTo(function() { vector.insert(0, Leaver()); for (int i = 0; i < 200; ++i) vector.push_back(null); });
            tryTo(function() { for (int i = 0; i < 200; ++i) deque.push_front(null); });
            tryTo(function() { for (int i = 0; i < 200; ++i) @numberedMap[i + 2] = null; });
            tryTo(function() { for (int i = 0; i < 200; ++i) @numberedHashedMap[i + 2] = null; });
        },
        function() {
            tryTo(function() { array.clear(); });
            tryTo(function() { vector.clear(); });
            tryTo(function() { deque.clear(); });
            tryTo(function() { list.clear(); });
            tryTo(function() { numberedMap.clear(); });
            tryTo(function() { numberedHashedMap.clear(); });
        },
        function() {
            tryTo(function() { array.removeAt(0); });
            tryTo(function() { vector.erase(0); });
            tryTo(function() { deque.pop_front(); });
            tryTo(function() { list.pop_front(); });
            tryTo(function() { numberedMap.erase(0); });
            tryTo(function() { numberedHashedMap.erase(0); });
        },
        function() {
            tryTo(function() { array = spare; });
            tryTo(function() { vector = Vector<Leaver@> = {Leaver()}; });
            tryTo(function() { deque = Deque<Leaver@> = {Leaver()}; });
            tryTo(function() { list = List<Leaver@> = {Leaver()}; });
            tryTo(function() { numberedMap = Map<int, Leaver@> = {{5, Leaver()}}; });
            tryTo(function() { numberedHashedMap = Unordered_map<int, Leaver@> = {{5, Leaver()}}; });
        },
        function() { dropAll(); }
    };
    for (uint change = 0; change < changes.length(); ++change) {
        fillAll();
        @onLeaving = changes[change];
        tryTo(function() { @array[0] = Leaver(7); });
        tryTo(function() { @vector[0] = Leaver(7); });
        tryTo(function() { @deque[0] = Leaver(7); });
        tryTo(function() { @list.front() = Leaver(7); });
        tryTo(function() { @vector.back() = Leaver(7); });
        tryTo(function() { @numberedMap[0] = Leaver(7); });
        tryTo(function() { @numberedHashedMap[0] = Leaver(7); });
        @onLeaving = null;
        // What the containers hold is whole, whichever of the stores and changes took place.
        int tags = 0;
        for (uint i = 0; array !is null && i < array.length(); ++i)
            tags += array[i] is null ? 0 : array[i].tag;
        for (uint i = 0; vector !is null && i < vector.size(); ++i)
            tags += vector[i] is null ? 0 : vector[i].tag;
        for (uint i = 0; deque !is null && i < deque.size(); ++i)
            tags += deque[i] is null ? 0 : deque[i].tag;
        for (uint i = 0; numberedMap !is null && i < 300; ++i)
            tags += numberedMap.contains(i) && numberedMap[i] !is null ? numberedMap[i].tag : 0;
        check(tags >= 0, "the containers after change " + change);
        dropAll();
    }
}

/// Goes without running script code, unlike the classes derived from it.
class Plain {
    int tag;

    Plain() {}
    Plain(int t) { tag = t; }
}

/// Runs `onLeaving` as it goes, by a destructor of its own.
class DyingPlain : Plain {
    ~DyingPlain() { run(onLeaving); }
}

class Dying {
    ~Dying() { run(onLeaving); }
}

/// Runs `onLeaving` as it goes, by a member's destructor.
class PlainHoldingDying : Plain {
    Dying member;
}

Array<Plain@>@ plains;

/// `@plains[0] = x` where the old object is of a class that runs no script code as it goes, or of one derived from it
/// that does and changes the array meanwhile: the new handle is stored, and the change comes after.
void storesOverObjectsOfDerivedClasses() {
    const Array<Action@> changes = {
        function() { plains.resize(200); },
        function() { plains.removeAt(0); },
        function() { @plains = null; }
    };
    for (uint change = 0; change < changes.length(); ++change)
        for (int kind = 0; kind < 3; ++kind) {
            Plain@ first;
            if (kind == 0)
                @first = Plain(1);
            else if (kind == 1)
                @first = DyingPlain();
            else
                @first = PlainHoldingDying();
            @plains = {first, Plain(2)};
            @first = null;
            @onLeaving = changes[change];
            tryTo(function() {
                @plains[0] = Plain(7);
                check(plains !is null && plains[0].tag == 7, "the store");
                // The array's next operation lets go of the old object.
                plains.reverse();
            });
            @onLeaving = null;
            int tags = 0;
            for (uint i = 0; plains !is null && i < plains.length(); ++i)
                tags += plains[i] is null ? 0 : plains[i].tag;
            check(tags == 0 || tags == 2 || tags == 9, "the array after change " + change + " over kind " + kind);
            @plains = null;
        }
}

/// Reads what it is assigned from once what a Key does when copied is done. Its tag is in an array, whose native
/// code notices when that has gone.
class Copied {
    Tracked mark;
    Array<int> tag = {0};

    Copied() {}
    Copied(int t) { tag[0] = t; }
    Copied& opAssign(const Copied &in other) {
        run(onCopying);
        tag[0] = other.tag[0];
        return this;
    }
}

Array<Copied>@ copiedArray;
Vector<Copied>@ copiedVector;
Deque<Copied>@ copiedDeque;
List<Copied>@ copiedList;
Map<int, Copied>@ copiedMap;
Unordered_map<int, Copied>@ copiedHashedMap;

/// `x = c[i]` for objects held by value, where the assignment empties the container before it reads `c[i]`.
void copiesOfAnElementThatItsContainerLets() {
    const Array<Action@> copies = {
        function() { Copied c; c = copiedArray[0]; checkEqual(c.tag[0], 7, "Array"); },
        function() { Copied c; c = copiedVector[0]; checkEqual(c.tag[0], 7, "Vector"); },
        function() { Copied c; c = copiedVector.back(); checkEqual(c.tag[0], 7, "Vector.back"); },
        function() { Copied c; c = copiedDeque[0]; checkEqual(c.tag[0], 7, "Deque"); },
        function() { Copied c; c = copiedList.front(); checkEqual(c.tag[0], 7, "List.front"); },
        function() { Copied c; c = copiedMap[0]; checkEqual(c.tag[0], 7, "Map"); },
        function() {
            const Map<int, Copied>@ constant = copiedMap;
            Copied c;
            c = constant[0];
            checkEqual(c.tag[0], 7, "a const Map");
        },
        function() { Copied c; c = copiedHashedMap[0]; checkEqual(c.tag[0], 7, "Unordered_map"); }
    };
    for (uint copy = 0; copy < copies.length(); ++copy) {
        @copiedArray = {Copied(7)};
        @copiedVector = {Copied(7)};
        @copiedDeque = {Copied(7)};
        @copiedList = {Copied(7)};
        @copiedMap = {{0, Copied(7)}};
        @copiedHashedMap = {{0, Copied(7)}};
        @onCopying = function() {
            copiedArray.clear();
            copiedVector.clear();
            copiedDeque.clear();
            copiedList.clear();
            copiedMap.clear();
            copiedHashedMap.clear();
        };
        copies[copy]();
        @onCopying = null;
    }
    @copiedArray = null;
    @copiedVector = null;
    @copiedDeque = null;
    @copiedList = null;
    @copiedMap = null;
    @copiedHashedMap = null;
}

Dictionary@ dictionary;

/// The result of an assignment to `d[k]` whose old value deletes `k` as it goes.
void dictionaryAssignmentsToAValueThatGoes() {
    const Array<Action@> assignments = {
        function() { checkEqual(int64(dictionary["k"] = 5), 5, "a number assigned"); },
        function() { checkNear(double(dictionary["k"] = 2.5), 2.5, "a double assigned"); },
        function() {
            Leaver given(3);
            Leaver@ got = cast<Leaver>(@dictionary["k"] = given);
            check(got is given, "a handle assigned");
        },
        function() {
            Leaver given(3);
            Leaver@ got = cast<Leaver>(dictionary["k"] = given);
            check(got !is null && got.tag == 3, "an object assigned");
        }
    };
    for (uint assignment = 0; assignment < assignments.length(); ++assignment) {
        @dictionary = Dictionary();
        @dictionary["k"] = Leaver();
        @onLeaving = function() { dictionary.delete("k"); };
        tryTo(assignments[assignment]);
        @onLeaving = null;
        check(!dictionary.exists("k") || dictionary.getSize() == 1, "the dictionary after assignment " + assignment);
    }
    @dictionary = null;
}

/// The result of an assignment to `d[k]` whose argument, which the engine lets go of before it reads the result,
/// removes `k` as it goes.
void dictionaryAssignmentsWhoseArgumentGoes() {
    const Array<Action@> changes = {
        function() { dictionary.delete("k"); },
        function() { dictionary.deleteAll(); },
        function() { dictionary = Dictionary(); }
    };
    // Also where the argument's destructor makes the change in the unwinding of an exception that it catches.
    for (uint change = 0; change < 2 * changes.length(); ++change) {
        @dictionary = Dictionary();
        dictionary["k"] = 1;
        @unwound = changes[change % changes.length()];
        @onLeaving = change < changes.length() ? unwound : unwinding;
        Leaver@ got = cast<Leaver>(dictionary["k"] = Leaver(3));
        @onLeaving = null;
        @unwound = null;
        check(got is null || got.tag == 3, "the result after change " + change);
        check(!dictionary.exists("k"), "the dictionary after change " + change);
    }
    @dictionary = null;
}

Array<weakref<Leaver>>@ weakArray;
Vector<weakref<Leaver>>@ weakVector;
Deque<weakref<Leaver>>@ weakDeque;
Map<int, weakref<Leaver>>@ weakMap;
Unordered_map<int, weakref<Leaver>>@ weakHashedMap;
Array<DictionaryValue>@ valueArray;

/// `@c[i] = x` for weak references, and `c[i] = x` for dictionary values, where the engine lets go of `x`, whose
/// destructor empties or drops the container, before it reads the result.
void storesWhoseArgumentChangesItsContainer() {
    const Array<Action@> changes = {
        function() {
            weakArray.resize(0);
            weakVector.clear();
            weakDeque.clear();
            weakMap.clear();
            weakHashedMap.clear();
            valueArray.resize(0);
        },
        function() {
            @weakArray = null;
            @weakVector = null;
            @weakDeque = null;
            @weakMap = null;
            @weakHashedMap = null;
            @valueArray = null;
        }
    };
    // Also where the argument's destructor makes the change in the unwinding of an exception that it catches.
    for (uint change = 0; change < 2 * changes.length(); ++change) {
        const Array<Action@> stores = {
            function() {
                @weakArray = Array<weakref<Leaver>>(1);
                Leaver@ got = (@weakArray[0] = Leaver(3));
                check(got is null, "Array");
            },
            function() {
                @weakVector = Vector<weakref<Leaver>>();
                weakVector.push_back(weakref<Leaver>());
                Leaver@ got = (@weakVector[0] = Leaver(3));
                check(got is null, "Vector");
            },
            function() {
                @weakDeque = Deque<weakref<Leaver>>();
                weakDeque.push_back(weakref<Leaver>());
                Leaver@ got = (@weakDeque[0] = Leaver(3));
                check(got is null, "Deque");
            },
            function() {
                @weakMap = Map<int, weakref<Leaver>>();
                Leaver@ got = (@weakMap[0] = Leaver(3));
                check(got is null, "Map");
            },
            function() {
                @weakHashedMap = Unordered_map<int, weakref<Leaver>>();
                Leaver@ got = (@weakHashedMap[0] = Leaver(3));
                check(got is null, "Unordered_map");
            },
            function() {
                @valueArray = Array<DictionaryValue>(1);
                Leaver@ got = cast<Leaver>(valueArray[0] = Leaver(3));
                check(got is null || got.tag == 3, "Array<DictionaryValue>");
            }
        };
        for (uint store = 0; store < stores.length(); ++store) {
            @weakArray = Array<weakref<Leaver>>();
            @weakVector = Vector<weakref<Leaver>>();
            @weakDeque = Deque<weakref<Leaver>>();
            @weakMap = Map<int, weakref<Leaver>>();
            @weakHashedMap = Unordered_map<int, weakref<Leaver>>();
            @valueArray = Array<DictionaryValue>();
            @unwound = changes[change % changes.length()];
            @onLeaving = change < changes.length() ? unwound : unwinding;
            stores[store]();
            @onLeaving = null;
            @unwound = null;
        }
    }
    @weakArray = null;
    @weakVector = null;
    @weakDeque = null;
    @weakMap = null;
    @weakHashedMap = null;
    @valueArray = null;
}

/// What an Unwinder runs as it goes.
Action@ unwound;

/// Runs `unwound` as it goes, which the engine does in a context of its own while an exception unwinds.
class Unwinder {
    ~Unwinder() {
        if (unwound !is null)
            unwound();
    }
}

void raise() {
    Array<int> none;
    none[0] = 1;
}

/// Runs `unwound` in the unwinding of an exception that it catches.
void unwinding() {
    try {
        Unwinder unwinder;
        raise();
    } catch {
    }
}

/// Runs `unwound` in a garbage cycle that the engine collects, in a context of its own, as one of the nested calls of a
/// sort ends.
class Cycle {
    Cycle@ other;
    ~Cycle() {
        if (unwound !is null)
            unwound();
    }
}

class Sortable {
    int key;
    int opCmp(const Sortable &in other) const { return key - other.key; }
}

void collecting() {
    for (int i = 0; i < 20; ++i) {
        Cycle a, b;
        @a.other = b;
        @b.other = a;
    }
    Array<Sortable> order(300);
    for (uint i = 0; i < order.length(); ++i)
        order[i].key = rand() % 1000;
    order.sortAsc();
}

/// Copied from, with an assignment that runs `meddling` first.
class Source {
    Tracked mark;
    int tag;

    Source() {}
    Source(int t) { tag = t; }
    Source& opAssign(const Source &in other) {
        if (meddling !is null) {
            Action@ meddle = meddling;
            @meddling = null;
            meddle();
            emptied = sources.isEmpty() && sourceVector.empty() && sourceMap.empty() && sourceHashedMap.empty() &&
                      sourceDeque.empty() && sourceList.empty();
        }
        tag = other.tag;
        return this;
    }
}

Action@ meddling;
bool emptied = false;
Array<Source> sources;
Vector<Source> sourceVector;
Map<int, Source> sourceMap;
Unordered_map<int, Source> sourceHashedMap;
Deque<Source> sourceDeque;
List<Source> sourceList;

/// `x = c[i]`, whose assignment empties `c` in a destructor that the engine runs in another context: in the unwinding
/// of a caught exception, or in a garbage collection as a nested call ends.
void copiesOfAnElementThatAnotherContextLetsGo() {
    const Array<Action@> copies = {
        function() {
            Source x;
            x = sources[0];
            checkEqual(x.tag, 5, "Array");
        },
        function() {
            Source x;
            x = sourceVector[0];
            checkEqual(x.tag, 5, "Vector");
        },
        function() {
            Source x;
            x = sourceMap[1];
            checkEqual(x.tag, 5, "Map");
        },
        function() {
            Source x;
            x = sourceHashedMap[1];
            checkEqual(x.tag, 5, "Unordered_map");
        },
        function() {
            Source x;
            x = sourceDeque.front();
            checkEqual(x.tag, 5, "Deque front");
        },
        function() {
            Source x;
            x = sourceList.back();
            checkEqual(x.tag, 5, "List back");
        }
    };
    const Array<Action@> contexts = {unwinding, collecting};
    for (uint context = 0; context < contexts.length(); ++context) {
        for (uint copy = 0; copy < copies.length(); ++copy) {
            sources = {Source(5)};
            sourceVector.push_back(Source(5));
            sourceMap[1].tag = 5;
            sourceHashedMap[1].tag = 5;
            sourceDeque.push_back(Source(5));
            sourceList.push_back(Source(5));
            @unwound = function() {
                sources.clear();
                sourceVector.clear();
                sourceMap.clear();
                sourceHashedMap.clear();
                sourceDeque.clear();
                sourceList.clear();
            };
            @meddling = contexts[context];
            emptied = false;
            copies[copy]();
            check(emptied, "copy " + copy + " emptied its container in context " + context);
            @unwound = null;
            @meddling = null;
        }
    }
}

/// `c.add(c[1])` where making the copy empties `c`: the copy goes where `c` ends once it is made.
void appendingACopyThatEmptiesItsContainer() {
    sources = {Source(1), Source(2)};
    @meddling = function() { sources.clear(); };
    sources.add(sources[1]);
    check(sources.length() == 1 && sources[0].tag == 2, "Array add");

    sourceVector.clear();
    sourceVector.push_back(Source(1));
    sourceVector.push_back(Source(2));
    @meddling = function() { sourceVector.clear(); };
    sourceVector.push_back(sourceVector[1]);
    check(sourceVector.size() == 1 && sourceVector[0].tag == 2, "Vector push_back");

    sources = {Source(1), Source(2)};
    @meddling = function() { sources.resize(3); };
    sources.add(sources[1]);
    check(sources.length() == 4 && sources[3].tag == 2, "Array add, grown by the copy");
    @meddling = null;
    sources.clear();
    sourceVector.clear();
}

/// Its hash raises an exception when it is set.
class Unhashable {
    Tracked mark;
    int key;
    bool raises = true;

    Unhashable() {}
    Unhashable(int k, bool r) {
        key = k;
        raises = r;
    }
    bool opEquals(const Unhashable &in other) const { return key == other.key; }
    uint64 hash() const {
        const Unhashable@ self = this;
        if (raises)
            @self = null;
        return self.key * 0;
    }
}

void throwingHashes() {
    checkThrows(function() { Unordered_set<Unhashable> s; s.insert(Unhashable(1, true)); }, "Unordered_set insert");
    const Array<Action@> uses = {
        function() { hashedSet.insert(Unhashable(1, true)); },
        function() { hashedNumbers.insert(Unhashable(1, true), 1); },
        function() { hashedNumbers[Unhashable(1, true)] = 1; },
        function() { hashedSet.contains(Unhashable(0, true)); },
        function() { hashedSet.erase(Unhashable(0, true)); }
    };
    @hashedSet = Unordered_set<Unhashable>();
    @hashedNumbers = Unordered_map<Unhashable, int>();
    // A key that hashes goes in under hash 0, where a failed hash used to go too.
    hashedSet.insert(Unhashable(0, false));
    hashedNumbers.insert(Unhashable(0, false), 0);
    for (uint use = 0; use < uses.length(); ++use)
        checkThrows(uses[use], "use " + use + " of a key whose hash raises");
    checkEqual(hashedSet.size(), 1, "the set's size");
    checkEqual(hashedNumbers.size(), 1, "the map's size");
    check(hashedSet.contains(Unhashable(0, false)) && !hashedSet.contains(Unhashable(1, false)), "the set's keys");
    @hashedSet = null;
    @hashedNumbers = null;
}

Unordered_set<Unhashable>@ hashedSet;
Unordered_map<Unhashable, int>@ hashedNumbers;

void test() {
    checkLeavesNothing(indexingAKeyThatItsCopyInserts, "indexing a key that its copy inserts");
    checkLeavesNothing(dictionaryConversions, "dictionary conversions");
    checkLeavesNothing(storesWhileTheOldHandleChangesItsContainer, "stores while the old handle changes its container");
    checkLeavesNothing(storesOverObjectsOfDerivedClasses, "stores over objects of derived classes");
    checkLeavesNothing(copiesOfAnElementThatItsContainerLets, "copies of an element that its container lets go");
    checkLeavesNothing(dictionaryAssignmentsToAValueThatGoes, "dictionary assignments to a value that goes");
    checkLeavesNothing(dictionaryAssignmentsWhoseArgumentGoes, "dictionary assignments whose argument goes");
    checkLeavesNothing(storesWhoseArgumentChangesItsContainer, "stores whose argument changes its container");
    checkLeavesNothing(throwingHashes, "throwing hashes");
    checkLeavesNothing(copiesOfAnElementThatAnotherContextLetsGo, "copies of an element that another context lets go");
    checkLeavesNothing(appendingACopyThatEmptiesItsContainer, "appending a copy that empties its container");
}
