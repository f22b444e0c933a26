// The loops of a level builder that adds, indexes and removes for a long time in one call, run by the real executable:
// what a container lets go of goes before the next round removes the next, and the engine stays as large as an idle
// one.

#include "support/EngineLoad.h"
#include "support/Files.h"
#include "support/ScriptProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace Zorvik::Test {
namespace {

using testing::HasSubstr;

struct Loop {
    const char* what;
    /// Global declarations. `Enemy` counts itself in `alive`, and a removal that finds an earlier one alive counts in
    /// `late`.
    const char* declarations;
    /// The body of `main`.
    const char* body;
};

constexpr const char* ENEMY = R"(
    class Enemy {
        Vector3 pos;
        int hp = 10;
        Enemy() { ++alive; }
        ~Enemy() { --alive; }
    }
    int alive = 0;
    int late = 0;
    void removing() {
        if (alive > 1)
            ++late;
    }
)";

/// The script of a level builder, and the same loop over objects held by value and in a map.
const std::string HELPER_LOOPS = std::string(ENEMY) + R"(
    class Plain { Vector3 pos; int hp = 10; }
    Array<Plain@> plains;
    Array<Enemy@> enemies;
    Array<Enemy> troops;
    Map<int, Enemy@> spawned;
    void removePlain(uint i) { plains.removeAt(i); }
    void removeEnemy(uint i) { removing(); enemies.removeAt(i); }
    void removeTroop(uint i) { removing(); troops.removeAt(i); }
    void despawn(int id) { removing(); spawned.erase(id); }
)";

/// A statement that indexes and runs again and again: as the body of a loop, or as its condition.
const std::string STATEMENT_LOOPS = std::string(ENEMY) + R"(
    Array<Enemy@> enemies;
    bool replace(Enemy@ first) {
        removing();
        enemies.removeAt(0);
        enemies.add(Enemy());
        return true;
    }
)";

/// An inner array that a method of its element removes from the outer one. The garbage collector decides when each
/// goes, so only the peak is bounded.
constexpr const char* NESTED = R"(
    int late = 0;
    class Member {
        int hp = 10;
        ~Member() { hp = 0; }
        void leave() {
            squads.removeAt(0);
            squads.add(Array<Member@> = {Member()});
        }
    }
    Array<Array<Member@>> squads = {{Member()}};
)";

/// Loops of add, index and remove in a function that `main` calls.
constexpr const char* BUILDER = R"(
    int late = 0;
    int sum = 0;
    Array<String> texts;
    Array<Vector3> points;
    Dictionary table;
    void buildTexts() {
        for (int round = 0; round < 900000; round++) {
            texts.add("a text long enough to take memory of its own " + round);
            sum += texts[0].length();
            texts.removeAt(0);
        }
    }
    void buildPoints() {
        for (int round = 0; round < 900000; round++) {
            points.add(Vector3(round, 0, 0));
            sum += int(points[0].x);
            points.removeAt(0);
        }
    }
    void buildTable() {
        for (int round = 0; round < 900000; round++) {
            table["k" + round] = round;
            sum += int(table["k" + round]);
            table.delete("k" + round);
        }
    }
)";

const Loop LOOPS[] = {
    {"handles to a class that goes quietly", HELPER_LOOPS.c_str(), R"(
        for (int round = 0; round < 1000000; round++) {
            plains.add(Plain());
            plains[0].hp++;
            removePlain(0);
        })"},
    {"handles to a class with a destructor", HELPER_LOOPS.c_str(), R"(
        for (int round = 0; round < 1000000; round++) {
            enemies.add(Enemy());
            enemies[0].hp++;
            removeEnemy(0);
        })"},
    {"objects held by value", HELPER_LOOPS.c_str(), R"(
        for (int round = 0; round < 1000000; round++) {
            troops.add(Enemy());
            troops[0].hp++;
            removeTroop(0);
        })"},
    {"a map's handles", HELPER_LOOPS.c_str(), R"(
        for (int round = 0; round < 1000000; round++) {
            @spawned[round] = Enemy();
            spawned[round].hp++;
            despawn(round);
        })"},
    {"a loop whose body is one statement", STATEMENT_LOOPS.c_str(), R"(
        enemies.add(Enemy());
        for (int round = 0; round < 1000000; round++)
            replace(enemies[0]);)"},
    {"a loop's condition", STATEMENT_LOOPS.c_str(), R"(
        enemies.add(Enemy());
        int round = 0;
        while (replace(enemies[0]) && ++round < 1000000) {})"},
    {"inner arrays that their elements remove", NESTED, R"(
        for (int round = 0; round < 1000000; round++)
            squads[0][0].leave();)"},
    {"Strings", BUILDER, "buildTexts();"},
    {"Vector3s", BUILDER, "buildPoints();"},
    {"dictionary entries", BUILDER, "buildTable();"},
};

constexpr std::chrono::seconds TIME_LIMIT{100};

/// Runs `main`, whose last line says how many removals came late, and returns the engine's peak once it has.
size_t peakOfRunning(TempDir& files, const std::string& declarations, const std::string& body) {
    ScriptProcess engine(files.write("loop.as", declarations + "\nvoid main(Control@) {\n" + body +
                                                    "\n    echo(\"done, late: \" + late);\n}\n"),
                         TIME_LIMIT);
    EXPECT_TRUE(engine.readUntil("done")) << engine.output();
    EXPECT_THAT(engine.output(), HasSubstr("done, late: 0"));
    const size_t peak = engine.peakResidentBytes().value_or(0);
    kill(engine.id(), SIGINT);
    EXPECT_EQ(engine.wait().code, 0) << engine.output();
    return peak;
}

#if defined(__SANITIZE_ADDRESS__)
/// The address sanitizer holds freed memory back for a while, which would be most of an engine's peak here. The
/// engines that these tests start hand it back at once.
class FreedMemoryReturns {
public:
    FreedMemoryReturns() {
        const char* options = std::getenv("ASAN_OPTIONS");
        if (options)
            saved = options;
        const std::string returning =
            (options ? saved + ":" : "") + "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
        setenv("ASAN_OPTIONS", returning.c_str(), 1);
    }
    FreedMemoryReturns(const FreedMemoryReturns&) = delete;
    FreedMemoryReturns& operator=(const FreedMemoryReturns&) = delete;
    ~FreedMemoryReturns() {
        if (saved.empty())
            unsetenv("ASAN_OPTIONS");
        else
            setenv("ASAN_OPTIONS", saved.c_str(), 1);
    }

private:
    std::string saved;
};
constexpr bool PEAK_FOLLOWS_THE_ENGINE = true;
#else
struct FreedMemoryReturns {};
constexpr bool PEAK_FOLLOWS_THE_ENGINE = PEAK_IS_THE_ENGINES;
#endif

TEST(LongLoopTest, WhatEachRoundRemovesGoesBeforeTheNext) {
    [[maybe_unused]] const FreedMemoryReturns returning;
    TempDir files;
    const size_t idlePeak = peakOfRunning(files, "int late = 0;", "");
    for (const auto& [what, declarations, body] : LOOPS) {
        SCOPED_TRACE(what);
        const size_t peak = peakOfRunning(files, declarations, body);
        if (PEAK_FOLLOWS_THE_ENGINE) {
            EXPECT_LE(peak, idlePeak * 12 / 10) << "idle: " << idlePeak;
        }
    }
}

} // namespace
} // namespace Zorvik::Test
