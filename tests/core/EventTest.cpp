/*
 * Fires an event at delegates that append their letter to `calls`, so that the string shows who
 * ran and in which order. A delegate's return value decides whether it stays on the list. Later
 * tests change the list, fire again or destroy the event from inside a delegate.
 */
#include "core/Event.h"

#include "support/FunctionDelegate.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zorvik::Test {
namespace {

struct EventTest : testing::Test {
    // The name also goes to the delegate, which lets a new one match one added earlier, as removal
    // needs.
    SharedPtr<Delegate> named(char name, bool stays = true) {
        const auto record = [=, this](std::span<const Argument>) {
            calls += name;
            return stays;
        };
        return makeShared<FunctionDelegate>(record, name);
    }

    std::string fire() {
        calls.clear();
        event->fire();
        return calls;
    }

    // Held by pointer so that a delegate can destroy it during a firing.
    std::unique_ptr<Event> event = std::make_unique<Event>();
    std::string calls;
};

TEST_F(EventTest, CallsNewestFirstAndDropsThoseThatDecline) {
    for (char name : {'a', 'b', 'c', 'c'})
        *event += named(name, name != 'b');
    EXPECT_EQ(fire(), "ccba");
    EXPECT_EQ(fire(), "cca");
}

TEST_F(EventTest, RemovesAnEqualDelegateAndItsSlotAtTheNextFiring) {
    *event += named('a');
    *event -= named('b');
    EXPECT_EQ(fire(), "a");
    *event -= named('a');
    // The emptied slot still counts until the next firing clears it.
    EXPECT_TRUE(event->hasDelegates());
    EXPECT_EQ(fire(), "");
    EXPECT_FALSE(event->hasDelegates());
}

TEST_F(EventTest, PassesTypedArguments) {
    std::vector<Argument> received;
    *event += makeShared<FunctionDelegate>([&](std::span<const Argument> arguments) {
        received.assign(arguments.begin(), arguments.end());
        return true;
    });
    const auto object = makeShared<Event>();
    event->fire(int16_t{-3}, 2.5f, true, object, Argument::byAddress(&calls));

    ASSERT_EQ(received.size(), 5u);
    const zArgumentType types[] = {AT_SHORT, AT_FLOAT, AT_UBYTE, AT_REFERENCE, AT_ADDRESS};
    for (size_t i = 0; i < received.size(); ++i)
        EXPECT_EQ(received[i].type, types[i]);
    EXPECT_EQ(received[0].value.asShort, -3);
    EXPECT_EQ(received[1].value.asFloat, 2.5f);
    EXPECT_EQ(received[3].reference, object);
    EXPECT_EQ(received[4].address, &calls);
    // One handle is the local and the other the copy in `received`.
    EXPECT_EQ(object.useCount(), 2u);
}

TEST_F(EventTest, DelegatesMayChangeTheListWhileItFires) {
    *event += named('a');
    *event += named('b');
    *event += callDelegate([this] { (*event -= named('b')) += named('n'); });
    // b is taken out before its turn, and n, added during the firing, waits for the next one.
    EXPECT_EQ(fire(), "a");
    EXPECT_EQ(fire(), "na");
}

TEST_F(EventTest, NestedFiringCallsEachDelegateOncePerFiring) {
    bool nested = false;
    *event += named('a', false);
    *event += callDelegate([&] {
        // The flag keeps the inner firing from starting another one without end.
        if (!std::exchange(nested, true))
            event->fire();
    });
    *event += named('c');
    // One c comes from the outer firing, then c and a from the inner one, which drops a before the
    // outer gets there.
    EXPECT_EQ(fire(), "cca");
    EXPECT_EQ(fire(), "c");
}

TEST_F(EventTest, DelegateMayDestroyTheEvent) {
    *event += named('a');
    *event += callDelegate([this] { event.reset(); });
    EXPECT_EQ(fire(), "");
}

} // namespace
} // namespace Zorvik::Test
