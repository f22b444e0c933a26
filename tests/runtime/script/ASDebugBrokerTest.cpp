/*
 * Puts a pipe in place of standard input and checks that an update empties it, and returns when it
 * is empty or closed.
 */
#include "runtime/script/ASDebugBroker.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

namespace Zorvik::Test {

TEST(ASDebugBrokerTest, DropsWaitingInputAndNeverWaitsForMore) {
    const int savedInput = dup(STDIN_FILENO);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    dup2(ends[0], STDIN_FILENO);
    ASDebugBroker broker(std::cin, std::cout, nullptr);
    const std::string text(10'000, 'c');

    // The pipe is empty but its writing end is open, so a plain read would block here for good.
    broker.update();
    EXPECT_EQ(write(ends[1], text.data(), text.size()), ssize_t(text.size()));
    broker.update();

    int waiting = -1;
    ioctl(ends[0], FIONREAD, &waiting);
    EXPECT_EQ(waiting, 0);

    close(STDIN_FILENO);
    broker.update();

    dup2(savedInput, STDIN_FILENO);
    for (const int descriptor : {savedInput, ends[0], ends[1]})
        close(descriptor);
}

} // namespace Zorvik::Test
