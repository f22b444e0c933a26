/*
 * Checks the script containers, dictionary values and weak references on the fixture's engine.
 * Some tests run short scripts and look for the expected text in the log, while others use
 * `CScriptArray`, `CScriptDictionary` and `DictionaryValue` straight from the host, with no script
 * running. The last two tests register a script function that reads `Lending::keptCount`, and use
 * it to bound what the containers hold back while a loop indexes and removes.
 */
#include "runtime/script/library/CScriptArray.h"
#include "runtime/script/library/CScriptDictionary.h"
#include "support/ScriptFixture.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {

namespace {

using testing::Contains;
using testing::HasSubstr;

// Each class lacks or doubles one thing that a container may need. `NeedsArgument` has no default
// constructor, `Failing` raises an exception in its own by indexing an empty array, and the
// ambiguous ones offer two methods that fit the same comparison. The `opCmp` of `Ordered` isn't
// const, so it can't be called through a handle to a const object.
constexpr const char* CLASSES = R"(
    interface Shape {}
    class Plain {}
    class NeedsArgument { NeedsArgument(int) {} }
    class Failing { Failing() { Array<int> none; none[0]; } }
    class Ordered { int opCmp(const Ordered &in) { return 0; } }
    class Ambiguous {
        int opCmp(const Ambiguous &in) { return 0; }
        int opCmp(Ambiguous@) { return 0; }
    }
    class AmbiguousEquality {
        bool opEquals(const AmbiguousEquality &in) { return true; }
        bool opEquals(AmbiguousEquality@) { return true; }
    }
)";

// A script that has to fail, and a part of the log line that has to say why.
struct Failure {
    const char* statements;
    const char* message;
};

using ScriptLibraryTest = ScriptTest;

} // namespace

// Every row builds on `CLASSES` and must end with `run` returning false, whether the container
// refuses an index, a size or an element type that lacks the method it needs.
TEST_F(ScriptLibraryTest, MisuseRaisesAScriptException) {
    // Some rows aim at 32-bit overflow. `sortAsc(2, 5)` on six elements simply ends at 7, but
    // 0xFFFFFFFF + 2 wraps to 1, which a check of the plain sum would accept. 0x40000000 ints of 4
    // bytes make 2^32 bytes, which wraps to 0. 0xFFFFFFF5 elements of one byte still fit, with
    // only 10 to spare below the largest 32-bit number, so anything added for a header can wrap.
    const Failure failures[] = {
        {"Array<int> a(2); a[2];", "Index out of bounds"},
        {"Array<String> a(2); a.insertAt(3, \"\");", "Index out of bounds"},
        {"Array<int> a; a.removeLast();", "Index out of bounds"},
        {"Array<int> a(6); a.sortAsc(2, 5);", "Index out of bounds"},
        {"Array<int> a(6); a.sortAsc(0xFFFFFFFF, 2);", "Index out of bounds"},
        {"Array<int> a(0x40000000);", "Too large array size"},
        {"Array<String> a(0x20000000, \"\");", "Too large array size"},
        {"Array<int8> a; a.setCapacity(0xFFFFFFF5);", "Too large array size"},
        {"Array<Failing> a(2);", "nested call"},
        {"Array<Plain> a; a.find(Plain());", "Type 'Plain' does not have a matching opEquals or opCmp method"},
        {"Array<AmbiguousEquality@> a; a.find(null);",
         "Type 'AmbiguousEquality' has multiple matching opEquals or opCmp methods"},
        {"Array<Ambiguous> a; a.sortAsc();", "Type 'Ambiguous' has multiple matching opCmp methods"},
        {"Array<const Ordered@> a; a.sortAsc();", "Type 'Ordered' does not have a matching opCmp method"},
        {"const Dictionary d; d[\"x\"];", "Invalid access to non-existing value"},
        {"Vector<int> v = {1}; v[1];", "Index out of bounds"},
        {"Deque<int> d; d.pop_back();", "Index out of bounds"},
        {"List<int> l; l.front();", "Index out of bounds"},
        {"List<String> l; l.insert(1, \"\");", "Index out of bounds"},
        {"List<Plain> l; l.sort();", "Type 'Plain' does not have a matching opCmp method"},
        {"Set<Plain> s = {Plain()};", "Type 'Plain' does not have a matching opCmp method"},
        {"Unordered_map<Ordered, String> m; m[Ordered()];", "Type 'Ordered' does not have a matching hash method"},
        {"const Map<int, int> m; m[1];", "Invalid access to non-existing value"},
    };
    for (const auto& [statements, message] : failures) {
        EXPECT_FALSE(run(statements, CLASSES)) << statements;
        EXPECT_THAT(log.lines(), Contains(HasSubstr(message))) << statements;
    }
}

// Here the type itself is refused, so the statement must fail even though it does nothing with the
// variable. Rows with "template" accept any message about the template instance, while those with
// `UNWATCHABLE` demand the specific reason.
TEST_F(ScriptLibraryTest, UnfitSubtypesDoNotBuild) {
    constexpr const char* UNWATCHABLE = "The subtype doesn't support weak references";
    const Failure failures[] = {
        {"Array<Shape> a;", "template"},         {"Array<NeedsArgument> a;", "template"},
        {"Map<int, Shape> m;", "template"},      {"weakref<int> w;", "template"},
        {"weakref<Plain@> w;", "template"},      {"weakref<Vector3> w;", "template"},
        {"weakref<Shape> w;", UNWATCHABLE},      {"weakref<File> w;", UNWATCHABLE},
        {"weakref<Filesystem> w;", UNWATCHABLE}, {"const_weakref<Dictionary> w;", UNWATCHABLE},
        {"weakref<Action> w;", UNWATCHABLE},     {"weakref<Array<int>> w;", UNWATCHABLE},
    };
    for (const auto& [statements, message] : failures) {
        // Many rows expect the same text, so a line left by an earlier row would satisfy the check
        // for a later one.
        log.clear();
        EXPECT_FALSE(run(statements, CLASSES)) << statements;
        EXPECT_THAT(log.lines(), Contains(HasSubstr(message))) << statements;
    }
}

TEST_F(ScriptLibraryTest, OnlyContainersThatCanFormCyclesAreCollected) {
    // Looking the type up by its declaration instantiates the template, so the flag tells what was
    // decided for this very subtype.
    const auto collected = [&](const char* type) { return engine().GetTypeInfoByDecl(type)->GetFlags() & asOBJ_GC; };
    for (const char* type : {"Array<int>", "Array<Vector3>", "Map<String, float>"})
        EXPECT_FALSE(collected(type)) << type;
    // A container counts as able to form a cycle when its elements are handles, even to a String,
    // or are dictionaries, which can hold handles to anything.
    for (const char* type : {"Array<String@>", "Array<Dictionary>", "Map<int, Dictionary>"})
        EXPECT_TRUE(collected(type)) << type;
}

// With no active context, the sort still has to run the script's `opCmp`, and a bad index has
// nowhere to raise an exception.
TEST_F(ScriptLibraryTest, AnArrayWorksWithoutARunningScript) {
    ASSERT_TRUE(build("class Item { int key; int opCmp(const Item &in other) { return key - other.key; } }"));
    // The type is looked up in the module, because `Item` is declared there and the engine alone
    // doesn't know it.
    CScriptArray* items = CScriptArray::create(engine().GetModuleByIndex(0)->GetTypeInfoByDecl("Array<Item>"), 2);
    // Property 0 is `key`, the first one that `Item` declares. The element is looked up anew on
    // each call, so the lambda still reads the right one after the sort has rearranged them.
    const auto key = [&](uint32_t index) -> int& {
        return *static_cast<int*>(static_cast<asIScriptObject*>(items->elementAt(index))->GetAddressOfProperty(0));
    };
    key(0) = 2;
    key(1) = 1;
    // Sorts two elements from index 0 in ascending order, which turns the keys 2, 1 into 1, 2.
    items->sortRange(0, 2, true);
    // Index 2 is one past the last element, so this must leave both elements in place.
    items->removeAt(2);

    EXPECT_EQ(key(0), 1);
    EXPECT_EQ(items->length(), 2u);
    EXPECT_EQ(items->elementAt(2), nullptr);
    // `create` hands its reference to the caller, who has to give it back before the engine goes.
    items->release();
}

// A stored int64 isn't narrowed on reading, even when its value, like 7, would fit an int32.
TEST_F(ScriptLibraryTest, ANarrowNumberTakesOnlyItsOwnTypeFromADictionary) {
    CScriptDictionary* dictionary = CScriptDictionary::create(engine());
    const int64_t wide = 7;
    const int32_t narrow = 8;
    dictionary->set("wide", &wide, asTYPEID_INT64);
    dictionary->set("narrow", &narrow, asTYPEID_INT32);

    // Neither stored number is -1, so finding it unchanged shows that the refused `get` wrote
    // nothing.
    int32_t out = -1;
    EXPECT_FALSE(dictionary->get("wide", &out, asTYPEID_INT32));
    EXPECT_EQ(out, -1);
    EXPECT_TRUE(dictionary->get("narrow", &out, asTYPEID_INT32));
    EXPECT_EQ(out, 8);
    dictionary->release();
}

// Follows the count of one String: 1 for `text`, 2 while the dictionary value holds it, and 1
// again once the value is destroyed.
TEST_F(ScriptLibraryTest, ADictionaryValueIsReleasedWithoutARunningScript) {
    const SharedPtr<String> text = makeShared<String>("held");
    // A raw pointer adds no reference. Its address is what gets passed on, since a value of type
    // `String@` is given as a pointer to the handle.
    const String* handle = text.get();
    const asITypeInfo* type = engine().GetTypeInfoByName("DictionaryValue");
    auto* value = static_cast<DictionaryValue*>(engine().CreateScriptObject(type));
    *value = DictionaryValue(engine(), &handle, engine().GetTypeIdByDecl("String@"));
    EXPECT_EQ(text.useCount(), 2u);

    // Destroys the value through the engine with no context active, and this alone has to drop the
    // second reference.
    engine().ReleaseScriptObject(value, type);
    EXPECT_EQ(text.useCount(), 1u);
}

// Has to be called before `run` builds a script that uses `keptCount`. The unary plus turns the
// lambda into the plain function pointer that `asFUNCTION` takes, and the cast matches the
// script's 32-bit `uint`.
void registerKeptCount(asIScriptEngine& engine) {
    engine.RegisterGlobalFunction("uint keptCount()", asFUNCTION(+[] { return uint32_t(Lending::keptCount()); }),
                                  asCALL_CDECL);
}

// The count is taken after both removals of a round, and `most` keeps the worst of the 1000
// rounds, so a single object held back at that point fails the test.
TEST_F(ScriptLibraryTest, IndexingAndRemovingInALoopKeepsNoMoreThanItHolds) {
    registerKeptCount(engine());
    // Each index of a handle for storing holds its object until the container is used again. Two arrays let go of
    // their holds in turns, so that the first hold let go of is not the last one kept.
    EXPECT_TRUE(run(R"(
        Array<Thing@> first, second;
        uint most = 0;
        for (int i = 0; i < 1000; ++i) {
            first.add(Thing());
            second.add(Thing());
            first[0].n++;
            second[0].n++;
            first.removeAt(0);
            second.removeAt(0);
            most = max(most, keptCount());
        }
        check(most == 0);
    )",
                    "class Thing { int n; }"));
}

TEST_F(ScriptLibraryTest, WhatALoopRemovesAfterIndexingGoesBeforeItsNextRound) {
    registerKeptCount(engine());
    // Elements indexed and then removed in a loop: by the function that indexed them, both the one that the host
    // called and one a call deeper, and by helpers a call deeper than the indexing. Elements that run script code as
    // they go and those that don't. What waits goes at the next round's first use of a container at the latest, so at
    // most what one round removes waits at once. The first loop is written out, since calling `churn` would put it one
    // call deeper.
    constexpr const char* DECLARATIONS = R"(
        class Enemy {
            int hp;
            Enemy() { ++alive; }
            ~Enemy() { --alive; }
        }
        int alive = 0;
        Array<String> texts;
        Deque<Vector3> queue;
        Dictionary table;
        Array<Enemy@> enemies;
        Map<int, Enemy> troops;
        int sum = 0;
        uint most = 0;
        void churn(int i) {
            texts.add("a text long enough to take memory of its own " + i);
            sum += texts[0].length();
            texts.removeAt(0);
            queue.push_back(Vector3(i, 0, 0));
            sum += int(queue.front().x);
            queue.pop_front();
            table["k"] = i;
            sum += int(table["k"]);
            table.delete("k");
            most = max(most, keptCount());
        }
        void churnDeeper(int i) { churn(i); }
        void removeText() { texts.removeAt(0); }
        void removeEnemy() { enemies.removeAt(0); }
        void despawn(int id) { troops.erase(id); }
        void deleteKey() { table.delete("k"); }
        void churnThroughHelpers(int i) {
            texts.add("a text long enough to take memory of its own " + i);
            sum += texts[0].length();
            removeText();
            enemies.add(Enemy());
            enemies[0].hp++;
            removeEnemy();
            troops[i].hp++;
            despawn(i);
            table["k"] = i;
            sum += int(table["k"]);
            deleteKey();
            most = max(most, keptCount());
            check(alive <= 1);
        }
    )";
    // Where the indexing function removes the element itself, nothing may wait at the end of a
    // round. `churnThroughHelpers` makes four removals through helpers, a text, an enemy, a troop
    // and a key, hence the limit of 4. It also creates two enemies a round, so `alive <= 1` shows
    // that at least one is gone by the round's end. The second pass reuses the same ids and must
    // keep to the same limit.
    EXPECT_TRUE(run(R"(
        for (int i = 0; i < 1000; ++i) {
            texts.add("a text long enough to take memory of its own " + i);
            sum += texts[0].length();
            texts.removeAt(0);
            queue.push_back(Vector3(i, 0, 0));
            sum += int(queue.front().x);
            queue.pop_front();
            table["k"] = i;
            sum += int(table["k"]);
            table.delete("k");
            check(keptCount() == 0);
        }
        for (int i = 0; i < 1000; ++i)
            churnDeeper(i);
        check(most == 0);
        for (int i = 0; i < 1000; ++i)
            churnThroughHelpers(i);
        for (int i = 0; i < 1000; ++i)
            churnThroughHelpers(i);
        check(most <= 4);
    )",
                    DECLARATIONS));
    // Asked from the host once the script has ended, when even the last round's removals must have
    // been let go.
    EXPECT_EQ(Lending::keptCount(), 0u);
}

} // namespace Zorvik::Test
