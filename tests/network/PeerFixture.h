/*
 * Runs a script that holds both ends of a network connection within one process and waits for what
 * its callbacks echo. `start()` puts the port, the two peers and the callbacks ahead of a test's
 * own declarations, then the `runUntil` functions step the host frame by frame. The log links the
 * two sides: the script writes to it and a test waits for text in it.
 */
#pragma once

#include "network/Loopback.h"
#include "support/ScriptFixture.h"

namespace Zorvik::Test {

/// A script with the `NetworkPeer`s `server` and `client`, whose callbacks write to the log what they are given.
class PeerFixture : public ScriptTest {
protected:
    testing::AssertionResult start(std::string_view statements, std::string_view declarations = {}) {
        return run(statements, concat("const uint PORT = ", uint32_t{port.number()}, ";", R"(
            NetworkPeer@ server = NetworkPeer();
            NetworkPeer@ client = NetworkPeer();
            class Number : iNetMessage {
                int value;
                Number() {}
                Number(int number) { value = number; }
                zUByte getType() { return 0; }
            }
            void onServerState(zConnectionState state, PeerID@, zInt receipt) {
                check(receipt == 0);
                echo("server state " + String(int(state)) + ";");
            }
            void onClientState(zConnectionState state, PeerID@, zInt) {
                echo("client state " + String(int(state)) + ";");
            }
            void onNumber(iNetMessage@ message, PeerID@) {
                echo("number " + String(cast<Number>(message).value) + ";");
            }
        )",
                                      declarations));
    }

    /// Runs frames, and `alongside` with each.
    bool runUntil(const std::function<bool()>& done) {
        // `alongside` comes after the host's update within the same frame, and does nothing unless
        // a test sets it.
        const auto frame = [this] {
            host->update();
            alongside();
        };
        return stepUntil(frame, done);
    }

    // Lines that are already in the log count too, and more than `times` of them are as good as
    // exactly that many.
    bool runUntilLogged(std::string_view text, int times = 1) {
        return runUntil([&] { return log.count(text) >= times; });
    }

    ReservedPort port;
    std::function<void()> alongside = [] {};
};

} // namespace Zorvik::Test
