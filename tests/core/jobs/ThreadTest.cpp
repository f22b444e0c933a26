/*
 * Follows Thread from start to join, including what happens when the body or the function run at
 * its end throws. Results written by the other thread are read after join() or a future has waited
 * for it, so they need no lock. The last case checks the processor count that Platform gives to a
 * pinned thread.
 */
#include "core/jobs/Thread.h"

#include "core/Platform.h"
#include "core/ZorvException.h"
#include "support/LogCapture.h"
#include "support/NoDisplay.h"

#include <gmock/gmock.h>
#include <sched.h>

#include <future>
#include <thread>

namespace Zorvik::Test {

using testing::ElementsAre;

TEST(Thread, FinishesOnTheSameThreadAndGivesTheBodysResult) {
    std::thread::id bodyThread;
    std::thread::id finishThread;
    Thread thread;
    const auto body = [&] {
        bodyThread = std::this_thread::get_id();
        return 7;
    };
    ASSERT_TRUE(thread.start(body, "Worker", [&] { finishThread = std::this_thread::get_id(); }));

    EXPECT_EQ(thread.join(), 7);
    EXPECT_FALSE(thread.isAttached());
    EXPECT_EQ(finishThread, bodyThread);
    EXPECT_NE(bodyThread, std::this_thread::get_id());
}

TEST(Thread, ReportsExceptionsAndStillFinishes) {
    disconnectFromDisplay();
    const LogCapture log;
    Thread thread;
    bool finished = false;

    thread.start([]() -> int { throw ZorvException("in the body"); }, "Worker", [&] { finished = true; });
    // A throwing body gives -1 and the finish function still runs. If that one throws, its failure
    // replaces the body's 7 with -1.
    EXPECT_EQ(thread.join(), -1);
    EXPECT_TRUE(finished);

    thread.start([] { return 7; }, "Worker", [] { throw ZorvException("at the end"); });
    EXPECT_EQ(thread.join(), -1);

    EXPECT_THAT(log.errors(),
                ElementsAre("Error occurred in thread: in the body", "Error occurred at thread exit: at the end"));
}

TEST(Thread, StartingAgainLetsTheFirstThreadGoOn) {
    std::promise<void> secondJoined;
    // Shared with the body, because the first thread may still be inside set_value() when the test
    // returns.
    const auto firstDone = std::make_shared<std::promise<void>>();
    const auto first = [gate = secondJoined.get_future().share(), firstDone] {
        gate.wait();
        firstDone->set_value();
        return 1;
    };

    Thread thread;
    thread.start(first, "First");
    // The first body is waiting for a gate that opens after the join below, so a start() that
    // waited for it would hang.
    thread.start([] { return 2; }, "Second");
    EXPECT_EQ(thread.join(), 2);

    secondJoined.set_value();
    firstDone->get_future().wait();
}

TEST(Platform, CountsOnlyTheProcessorsThatMayBeUsed) {
    const auto countWhenPinned = [] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        EXPECT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        return getProcessorCount();
    };
    // Runs on a thread of its own because the pinning applies to the calling thread and would
    // otherwise stay with later tests.
    EXPECT_EQ(std::async(std::launch::async, countWhenPinned).get(), 1U);
}

} // namespace Zorvik::Test
