/*
 * Checks the order in which queued calls run, when they release what they captured, which thread
 * runs them and that nothing is lost under load. Traffic drives the call queue and the input queue
 * with the same producers, so those two tests differ only in how an item goes in and comes out.
 * The last test needs SDL, because there a posted call has to wake a waiting event loop.
 */
#include "runtime/CallQueue.h"

#include "runtime/EventTrace.h"
#include "runtime/SdlFixture.h"

#include <array>
#include <thread>

namespace Zorvik::Test {

using testing::Each;
using testing::ElementsAre;

namespace {

constexpr int PRODUCERS = 4;
constexpr int ITEMS = 20'000;

/// Four threads `produce` numbered items while this one `consume`s, which must `receive` each in its thread's order.
struct Traffic {
    void run(const std::function<void(int, int)>& produce, const std::function<void()>& consume) {
        std::atomic<int> producing = PRODUCERS;
        std::vector<std::jthread> threads;
        for (int producer = 0; producer < PRODUCERS; ++producer) {
            threads.emplace_back([&, producer] {
                for (int item = 0; item < ITEMS; ++item)
                    produce(producer, item);
                --producing;
            });
        }
        while (producing > 0)
            consume();
        // A producer may add its last item and count itself out just after a consume() has
        // returned. The loop then ends with that item still queued, and this call fetches it.
        consume();
        EXPECT_THAT(received, Each(ITEMS));
    }

    // Each slot holds the number expected next: item 0 is compared with 0 and leaves 1. A lost,
    // doubled or swapped item breaks the sequence. There is no lock, so it must run on the
    // consuming thread only.
    void receive(int producer, int item) { ASSERT_EQ(item, received.at(producer)++); }

    std::array<int, PRODUCERS> received{};
};

} // namespace

TEST(CallQueue, RunsCallsInOrderWithThoseTheyPost) {
    CallQueue queue;
    std::string order;
    queue.post([&] {
        order += 'A';
        queue.post([&] { order += 'C'; });
    });
    queue.post([&] { order += 'B'; });
    EXPECT_EQ(order, "");

    queue.runAll();
    // The second round makes the result independent of whether a call posted during runAll runs in
    // that round or the next.
    queue.runAll();
    EXPECT_EQ(order, "ABC");
}

TEST(CallQueue, LetsGoOfACallOnceItHasRunOrIsDiscarded) {
    const auto captured = std::make_shared<int>();
    {
        CallQueue queue;
        queue.post([captured] { ++*captured; });
        queue.runAll();
        EXPECT_EQ(captured.use_count(), 1);
        queue.post([captured] { ++*captured; });
    }
    // The queue was destroyed with the second call waiting. A count of 1 shows that the call let
    // go of its copy, and the value 1 that it never ran.
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(*captured, 1);
}

TEST(CallQueue, InvokeAndWaitRunsOnTheOwnerThread) {
    CallQueue queue;
    std::vector<std::thread::id> ranOn;
    const auto note = [&] { ranOn.push_back(std::this_thread::get_id()); };
    // No other thread has taken the queue over yet, so this runs on the test's own thread.
    queue.invokeAndWait(note);

    std::atomic<bool> owning = false;
    std::jthread owner([&](const std::stop_token& stop) {
        queue.takeOwnership();
        owning = true;
        owning.notify_one();
        while (!stop.stop_requested())
            queue.runAll();
    });
    // Without this wait the second call could come before the change of owner and run on the wrong
    // thread.
    owning.wait(false);
    queue.invokeAndWait(note);

    EXPECT_THAT(ranOn, ElementsAre(std::this_thread::get_id(), owner.get_id()));
}

TEST(CallQueue, LosesNothingFromFourProducers) {
    CallQueue queue;
    Traffic traffic;
    traffic.run([&](int producer, int item) { queue.post([=, &traffic] { traffic.receive(producer, item); }); },
                [&] { queue.runAll(); });
}

TEST(InputQueue, LosesNothingFromFourProducers) {
    Input input;
    Traffic traffic;
    // The mouse position carries the test's data: x is the producer and y the item.
    input.mouseMove() += makeShared<FunctionDelegate>([&](std::span<const Argument> arguments) {
        traffic.receive(arguments[0].value.asInt, arguments[1].value.asInt);
        return true;
    });
    traffic.run([&](int producer, int item) { input.queueEvent(motionEvent(producer, item)); },
                [&] { input.update(); });
}

using MainCallQueue = SdlTest;

TEST_F(MainCallQueue, WakesThePumpAndRunsThere) {
    std::thread::id ranOn;
    const std::jthread caller([&] { mainCallQueue().invokeAndWait([&] { ranOn = std::this_thread::get_id(); }); });

    EventLoop loop;
    // The default id belongs to no thread, so the loop lasts until the call has run. A call that
    // failed to wake pump(true) would leave the test hanging.
    while (ranOn == std::thread::id())
        loop.pump(true);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

} // namespace Zorvik::Test
