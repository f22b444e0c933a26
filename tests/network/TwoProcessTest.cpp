/*
 * Plays network games between separate processes and follows each of them by the lines it prints.
 * `launch()` builds a script around a test's snippets, writes it to a file and waits until the
 * game says that it has started; `host()` and `join()` supply the call that opens each end.
 * `prints()` reads a game's output forwards, so a test has to ask for lines in the order in which
 * that game writes them. `expectCleanExit()` comes last, as it waits for the process to end and
 * looks through the whole output.
 */
#include "network/NetworkTypes.h"
#include "support/ReservedPort.h"
#include "support/ScriptProcess.h"
#include "support/ScriptVerdict.h"

#include <gmock/gmock.h>

#include <csignal>
#include <list>

namespace Zorvik::Test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Each game is a process of the real executable with one peer, whose states it prints.
class TwoProcessTest : public testing::Test {
protected:
    /// `onState` and `onMessage` can use `peer`, `remote` and `app`, and their `state` or `message`.
    ScriptProcess& launch(const std::string& start, const std::string& onState, const std::string& onMessage) {
        // `start` is pasted in as an expression whose result picks the line to echo, the other two
        // as statements at the end of their callbacks. They run after the callback's own echo, so
        // the state or the verdict on the message is printed even if the snippet quits the game.
        const std::string script = "#include \"" + sourcePath("tests/network/scripts/Everything.as") + "\"\n" +
                                   "const uint PORT = " + std::to_string(port.number()) + R"(;
            Control@ app;
            NetworkPeer peer;
            void main(Control@ control) {
                @app = control;
                peer.registerMessageClass(Everything(), onMessage);
                echo()" + start + R"( ? "started" : "ERROR - not started");
            }
            void onState(zConnectionState state, PeerID@ remote, zInt) {
                echo("state " + String(int(state)) + (remote is null ? " of nobody" : " of a peer"));
                )" + onState + R"(
            }
            void onMessage(iNetMessage@ message, PeerID@ remote) {
                echo(cast<Everything>(message).isFilled() ? "message intact" : "ERROR - message damaged");
                )" + onMessage + "}";
        // The number of games so far names the file, 0.as and then 1.as, so that no script
        // overwrites that of a game launched before.
        ScriptProcess& game = games.emplace_back(scripts.write(std::to_string(games.size()) + ".as", script));
        EXPECT_TRUE(prints(game, "started"));
        return game;
    }

    // There is a place for one client, so that a second one finds the host full.
    ScriptProcess& host(const std::string& onState = {}, const std::string& onMessage = {}) {
        return launch(R"(peer.host(PORT, 1, onState, "swordfish"))", onState, onMessage);
    }

    /// It quits on any state but `CS_CONNECTED`.
    ScriptProcess& join(const std::string& password, const std::string& onConnected = {},
                        const std::string& onMessage = {}) {
        return launch(R"(peer.connect("127.0.0.1", PORT, onState, ")" + password + "\")",
                      "if (state != CS_CONNECTED) app.quit(); else {" + onConnected + "}", onMessage);
    }

    /// Fails at the first warning or error.
    static testing::AssertionResult prints(ScriptProcess& game, const std::string& text) {
        // Ends at a match, at a complaint or when there is no further line. The complaint is
        // checked first, so a warning fails even if it contains `text`. Lines passed over are not
        // seen by later calls.
        for (std::optional<std::string> line; (line = game.readLine()) && !isComplaint(*line);) {
            if (line->find(text) != std::string::npos)
                return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "no \"" << text << "\" in:\n" << game.output();
    }

    // `who` is "nobody" when the callback's `remote` is null, as it is for an attempt that was
    // refused or failed.
    static testing::AssertionResult reports(ScriptProcess& game, zConnectionState state, const char* who = "a peer") {
        return prints(game, "state " + std::to_string(state) + " of " + who);
    }

    static void expectCleanExit(ScriptProcess& game) {
        const ChildProcess::Exit exit = game.wait();
        EXPECT_TRUE(exit.code == 0 && exit.signal == 0 && !exit.timedOut) << game.output();
        // "sword" is the beginning of the host's password, which must not turn up in the output of
        // either end.
        EXPECT_THAT(game.output(), Not(testing::AnyOf(HasSubstr("ERROR"), HasSubstr("WARNING"), HasSubstr("sword"))));
    }

    ReservedPort port;
    TempDir scripts;
    // A list keeps the references from `launch()` valid while more games start. It is declared
    // after `scripts` and therefore destroyed before the directory that holds the running scripts.
    std::list<ScriptProcess> games;
};

TEST_F(TwoProcessTest, EveryPropertyTypeGoesThereAndBackBeforeTheHostCloses) {
    // The host answers, closes and quits within one callback, so the answer has to be delivered
    // although its sender is already on the way out.
    ScriptProcess& server = host({}, R"(
        peer.printStats();
        peer.send(message, remote, NR_RELIABLE_ORDERED);
        peer.closeConnection(remote);
        app.quit();)");
    ScriptProcess& client = join("swordfish", "Everything e; e.fill(); peer.send(e, remote, NR_RELIABLE, NP_HIGH, 3);");

    ASSERT_TRUE(reports(client, CS_CONNECTED));
    ASSERT_TRUE(reports(server, CS_NEWCONNECTION));
    ASSERT_TRUE(prints(server, "message intact"));
    // This line comes from `printStats()`, which runs after the echo about the message; hence the
    // order of the two checks.
    ASSERT_TRUE(prints(server, "Connection to 127.0.0.1:"));
    ASSERT_TRUE(prints(client, "message intact"));
    ASSERT_TRUE(reports(client, CS_CLIENTLOST));
    expectCleanExit(server);
    expectCleanExit(client);
}

TEST_F(TwoProcessTest, AWrongPasswordAndAFullHostAreRefused) {
    ScriptProcess& server = host();
    EXPECT_TRUE(reports(join("trout"), CS_INVALIDPASSWORD, "nobody"));
    ASSERT_TRUE(reports(join("swordfish"), CS_CONNECTED));
    // Waits until the host has counted the client in, so that its only place is surely taken when
    // the next one tries. The client with the wrong password before must not have used it up.
    ASSERT_TRUE(reports(server, CS_NEWCONNECTION));
    EXPECT_TRUE(reports(join("swordfish"), CS_CONNECTIONREFUSED, "nobody"));
}

TEST_F(TwoProcessTest, WithoutAHostTheAttemptFails) {
    ScriptProcess& client = join("");
    EXPECT_TRUE(reports(client, CS_FAILED, "nobody"));
    // The game ends by itself because the snippet of `join()` quits on every state except
    // `CS_CONNECTED`.
    expectCleanExit(client);
}

TEST_F(TwoProcessTest, QuittingWithALivePeerTellsTheOtherEnd) {
    ScriptProcess& server = host("if (state == CS_CLIENTLOST) app.quit();");
    // Quits right after sending and without closing the peer. The message must still arrive, and
    // the host must still hear that the client has gone.
    ScriptProcess& client = join("swordfish", "Everything e; e.fill(); peer.send(e, remote, NR_RELIABLE); app.quit();");
    ASSERT_TRUE(prints(server, "message intact"));
    ASSERT_TRUE(reports(server, CS_CLIENTLOST));
    expectCleanExit(server);
    expectCleanExit(client);
}

TEST_F(TwoProcessTest, AKilledClientIsLost) {
    ScriptProcess& server = host("if (state == CS_CLIENTLOST) app.quit();");
    const ScriptProcess& client = join("swordfish");
    ASSERT_TRUE(reports(server, CS_NEWCONNECTION));
    // SIGKILL can't be caught, so the client has no chance to say goodbye and the host must find
    // out on its own. The client's exit isn't checked, as it ends by a signal.
    kill(client.id(), SIGKILL);
    ASSERT_TRUE(reports(server, CS_CLIENTLOST));
    expectCleanExit(server);
}

TEST_F(TwoProcessTest, TheSampleExchangesItsGreeting) {
    std::string sample = readFile(sourcePath("Scripts/samples/network.as"));
    const std::string_view ownPort = "27960";
    // Puts the reserved port in place of the first mention of the sample's own. Should the sample
    // no longer contain that number, `find()` gives `npos` and `replace()` throws.
    sample.replace(sample.find(ownPort), ownPort.size(), std::to_string(port.number()));
    ScriptProcess game(scripts.write("network.as", sample));
    // A single process plays both ends here, so its output holds the lines of both, in this order.
    for (const char* line : {"a player has joined", "heard \"Hello!\"", "heard \"Welcome!\"", "the player has left"})
        ASSERT_TRUE(prints(game, line));
    expectCleanExit(game);
}

} // namespace
} // namespace Zorvik::Test
