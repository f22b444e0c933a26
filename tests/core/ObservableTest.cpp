/*
 * Drives Observable, Resource, Blob and Timer through a few recording helpers and compares what
 * they recorded with literal results. A Watcher stores the last thing it was told and then runs a
 * replaceable action, so a case can change the subject in the middle of a notification.
 * ObservableTest gives its watchers letters and collects them in one string, which makes the order
 * of calls readable as text. TimerTest counts ticks per update in the same spirit. Both fixtures
 * clear their record before each measured step.
 */
#include "core/Observable.h"

#include "core/Blob.h"
#include "core/Timer.h"
#include "support/Files.h"
#include "support/FunctionDelegate.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Zorvik::Test {
namespace {

using Notification = Observable::Notification;

struct Watcher : zObserver {
    void changed(const void*, Observable::UpdateType type) {
        lastType = type;
        action();
    }
    void destroyed(const void* observable) {
        lastDestroyed = observable;
        action();
    }

    std::function<void()> action = [] {};
    Observable::UpdateType lastType = 0;
    const void* lastDestroyed = nullptr;
};

/// Has watchers 'a' to 'e', in the order of their addresses.
struct ObservableTest : testing::Test {
    ObservableTest() {
        for (char name = 'a'; name <= 'e'; ++name)
            onCall(name, [] {});
    }

    Watcher* watcher(char name) { return &watchers[name - 'a']; }

    // The letter is recorded before the action runs, so it is kept even if the action destroys the
    // subject or notifies again.
    void onCall(char name, std::function<void()> action) {
        watcher(name)->action = [=, this] {
            calls += name;
            action();
        };
    }

    void add(std::string_view names, Observable::Priority priority = 1) {
        for (char name : names)
            subject->addObserver(watcher(name), priority, &Watcher::changed);
    }

    void remove(char name) { subject->removeObserver(watcher(name), Notification::Update); }

    std::string notify() {
        calls.clear();
        subject->notify(Observable::UPDATE_SCALE);
        return calls;
    }

    // Elements of one array have ascending addresses, which fixes the order among watchers of
    // equal priority.
    Watcher watchers[5];
    std::string calls;
    SharedPtr<Observable> subject = makeShared<Observable>();
};

TEST_F(ObservableTest, OrderIsByPriorityThenAddressWithTheNewestLast) {
    add("ba");
    // Priority 9 doesn't move 'c' ahead yet: the newest observer stays last until another add
    // sorts the list. Adding 'a' again does that without entering it twice, hence "abc" and then
    // "cab".
    add("c", 9);
    EXPECT_EQ(notify(), "abc");
    add("a");
    EXPECT_EQ(notify(), "cab");
    EXPECT_EQ(watcher('b')->lastType, 4);

    calls.clear();
    subject->notifyOthers(watcher('a'), 1);
    EXPECT_EQ(calls, "cb");
    remove('c');
    EXPECT_EQ(notify(), "ab");
}

TEST_F(ObservableTest, ObserverMayHandOverDuringANotification) {
    add("bcd");
    add("a", 2);
    // Adding 'd' a second time changes nothing but the order: it sorts 'a', with priority 2, to
    // the front, so that it acts before the others are called.
    add("d");
    onCall('a', [this] {
        remove('a');
        remove('c');
        add("e", 2);
    });
    EXPECT_EQ(notify(), "abde");
    EXPECT_EQ(notify(), "bde");
}

TEST_F(ObservableTest, ObserverThatLeavesAndComesBackIsCalledOnce) {
    add("abc");
    onCall('a', [this] { remove('b'); });
    onCall('c', [this] {
        remove('c');
        // 'c' was called already in this round and is skipped on its return, while 'b' left before
        // its turn and is still due.
        add("cb");
    });
    EXPECT_EQ(notify(), "acb");
}

TEST_F(ObservableTest, ObserverMayNotifyAgainOrDestroyTheSubject) {
    add("abc");
    onCall('a', [this] {
        remove('a');
        subject->notify(1);
    });
    // The inner notification reaches 'b' and 'c', then the outer one goes on to them: "a", "bc",
    // "bc".
    EXPECT_EQ(notify(), "abcbc");
    onCall('b', [this] { subject.reset(); });
    EXPECT_EQ(notify(), "b");
}

TEST_F(ObservableTest, DestructionIsToldOnceInReverse) {
    const LogCapture log;
    Observable* const address = subject.get();
    for (char name : {'a', 'b', 'c', 'd', 'e'})
        subject->addDestructionObserver(watcher(name), 1, &Watcher::destroyed);
    // This drops update notifications alone, and the unknown type 3 below removes nothing, so 'a'
    // is still told of the destruction.
    remove('a');
    subject->removeObserver(watcher('a'), Notification{3});
    EXPECT_EQ(log.errors(), LogCapture::Lines{"An unknown notification type was used on an Observable object"});

    // The raw address is used because the shared pointer is being reset while this runs. 'b' comes
    // after 'd' in reverse order, so it is removed before its turn.
    onCall('d', [=, this] { address->removeObserver(watcher('b'), Notification::Both); });
    subject.reset();
    EXPECT_EQ(calls, "edca");
    EXPECT_EQ(watcher('a')->lastDestroyed, address);
}

TEST(Resource, DestructionObserversCanReadItsNameAndAreNotCopied) {
    Watcher watcher;
    String names;
    watcher.action = [&] { names += static_cast<const Resource*>(watcher.lastDestroyed)->getName(); };
    {
        Resource original("wall.png", ResourceType::Texture);
        original.addDestructionObserver(&watcher, 1, &Watcher::destroyed);
        // Had the temporary copy taken the observer along, its destruction would have added the
        // name a second time.
        EXPECT_EQ(Resource(original).getName(), "wall.png");
    }
    EXPECT_EQ(names, "wall.png");
}

TEST(Resource, BlobHoldsAWholeStreamOrNothing) {
    std::istringstream stream("0123456789");
    stream.ignore(4);
    const Blob blob("digits", stream);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(blob.getData()), blob.getSize()), "0123456789");

    TempDir dir;
    for (const std::string& path : {dir.write("empty", ""), dir.path("missing"), dir.path()}) {
        std::ifstream file(path);
        EXPECT_EQ(Blob(path, file).getSize(), 0u) << path;
    }
}

struct TimerTest : testing::Test {
    void startTimer(float period, bool loop) {
        timer = makeShared<Timer>(period, loop);
        timer->elapsed += callDelegate([this] { ++ticks; });
        timer->start();
    }

    int ticksIn(float frameMs) {
        ticks = 0;
        timer->update(frameMs);
        return ticks;
    }

    int ticks = 0;
    SharedPtr<Timer> timer;
    LogCapture log;
};

TEST_F(TimerTest, LoopTicksOncePerWholePeriod) {
    startTimer(100, true);
    EXPECT_EQ(ticksIn(250), 2);
    timer->pause();
    EXPECT_EQ(ticksIn(500), 0);
    timer->start();
    // The 50 left over from 250 survive the pause, and 50 + 60 passes 100 once. Stopping discards
    // the remaining 10, or the 99 below would tick.
    EXPECT_EQ(ticksIn(60), 1);
    timer->stop();
    timer->start();
    EXPECT_EQ(ticksIn(99), 0);
}

TEST_F(TimerTest, OneShotTellsObserversFirstAndStops) {
    startTimer(100, false);
    Watcher watcher;
    watcher.action = [this] { EXPECT_EQ(ticks, 0); };
    timer->addObserver(&watcher, 1, &Watcher::changed);
    EXPECT_EQ(ticksIn(250), 1);
    EXPECT_EQ(watcher.lastType, 255);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->getElapsedTime(), 0.0f);
}

TEST_F(TimerTest, PeriodTooSmallToCountByTicksOncePerUpdate) {
    // Subtracting 2e-7 from 16 as a float gives 16 again, so counting periods by subtraction would
    // never end.
    for (float period : {0.0f, -5.0f, 2e-7f}) {
        startTimer(period, true);
        EXPECT_EQ(ticksIn(16), 1) << period;
        EXPECT_EQ(ticksIn(16), 1) << period;
    }
    EXPECT_EQ(log.errors(), LogCapture::Lines{"Timer set to loop with period 0 -> endless loop!"});
}

TEST_F(TimerTest, HandlerMayDropTheTimer) {
    startTimer(100, true);
    const WeakPtr<Timer> weak = timer;
    // The handler releases the fixture's reference while update() is still running on the timer.
    timer->elapsed += callDelegate([this] { timer.reset(); });
    EXPECT_EQ(ticksIn(150), 1);
    EXPECT_TRUE(weak.expired());
}

} // namespace
} // namespace Zorvik::Test
