/*
 * Drives network peers from scripts over connections on the local machine and checks what the
 * scripts log. start() runs a script's opening statements together with the classes and callbacks
 * it declares. The other side is either a second script peer or `remote`, which can send whatever
 * raw bytes a test needs. joinRemote() and sendFromRemote() run no frame, so what they deliver
 * waits in the peer until runUntil() or runUntilLogged() lets the script have it.
 */
#include "network/ASNetworkPeer.h"

#include "network/PeerFixture.h"
#include "runtime/script/ScriptClass.h"

#include <gmock/gmock.h>

#include <thread>

namespace Zorvik::Test {
namespace {

using namespace Network;
using testing::ElementsAre;
using testing::HasSubstr;

class ASNetworkPeerTest : public PeerFixture {
protected:
    /// Connects `remote` to the script's server, without running a frame.
    void joinRemote() {
        ASSERT_TRUE(remote.connect("127.0.0.1", port.number(), ""));
        // sendFromRemote() steps with this function as well, so joinRemote() has to come first.
        alongside = [this] { remote.step(); };
        ASSERT_TRUE(stepUntil(alongside, [&] { return remote.got(PacketID::ConnectionRequestAccepted); }));
    }

    /// Returns when the server has the packets, still without running a frame.
    void sendFromRemote(std::initializer_list<const char*> packets) {
        // Receipts left from an earlier call would otherwise be counted below.
        remote.packets.clear();
        for (const char* hex : packets)
            remote.send(fromHex(hex), {.reliability = NR_RELIABLE_ORDERED_ACK, .broadcast = true});
        // A receipt shows that the packet has reached the server, not that the script has seen it.
        // An empty packet gets one too.
        ASSERT_TRUE(stepUntil(alongside, [&] { return remote.count(PacketID::ReceiptAcked) == packets.size(); }));
    }

    Endpoint remote;
};

TEST_F(ASNetworkPeerTest, ReportsEachFailureToStart) {
    // PORT + 65536 comes down to PORT in 16 bits, which is why the client can't listen there until
    // the server has shut down. A failed host() or connect() leaves the client free to try again.
    // Neither send() on a peer that isn't running nor the second shutDown() adds a line to the
    // four below.
    EXPECT_TRUE(start(R"(
        check(server.host(PORT + 65536, 1, null));
        check(!server.host(PORT, 1, null) && !server.connect("127.0.0.1", PORT, null));
        check(!client.host(PORT, 1, null) && !client.connect("", PORT, null));
        check(client.send(Number(), null, NR_RELIABLE) == -1);
        server.shutDown();
        server.shutDown();
        check(client.host(PORT, 65535, null) && client.send(Number(), null, NR_RELIABLE) == 1);
    )"));
    EXPECT_THAT(log.lines(),
                ElementsAre(R"(NetworkPeer: Peer is already active. Call "shutDown" first before calling Host)",
                            R"(NetworkPeer: Peer is already active. Call "shutDown" first before calling Connect)",
                            HasSubstr("ERROR - NetworkPeer: Couldn't listen on port"),
                            HasSubstr("ERROR - NetworkPeer: Couldn't find the host")));
}

TEST_F(ASNetworkPeerTest, RefusesMessagesWithoutAValidType) {
    // The type is sent as 0xBF + type, so 64 is the highest that fits into the first byte: 0xBF +
    // 64 = 0xFF. Sending works without a registration or a connected peer, hence the 1 for
    // Typed(64). Throwing divides by a property, so the error arises when getType() runs and not
    // when the script is compiled.
    EXPECT_TRUE(start(R"(
        server.host(PORT, 1, null);
        server.closeConnection(null);
        check(server.registerMessageClass(Typed(64), onNumber) && server.send(Typed(64), null, NR_RELIABLE) == 1);
        check(!server.registerMessageClass(Typed(65), onNumber) && server.send(Typed(65), null, NR_RELIABLE) == -1);
        check(!server.registerMessageClass(null, onNumber) && !server.registerMessageClass(Number(), null));
        check(server.send(null, null, NR_RELIABLE) == -1 && server.send(Throwing(), null, NR_RELIABLE) == -1);
        check(server.send(Unsupported(), null, NR_RELIABLE) == -1);
    )",
                      R"(
        class Typed : iNetMessage { uint8 type; Typed(uint8 t) { type = t; } zUByte getType() { return type; } }
        class Throwing : iNetMessage { int zero = 0; zUByte getType() { return 1 / zero; } }
        class Unsupported : Number { Array<int> values; }
    )"));
    const std::string range = "iNetMessage: Invalid type id: Please choose a Type between 0-64";
    // These three have to be among the errors; others from the same script are allowed.
    EXPECT_THAT(log.errors(),
                testing::IsSupersetOf(std::vector<std::string>{
                    "NetworkPeer::registerMessageClass:" + range, "NetworkPeer::send:" + range,
                    "NetworkPeer::send:iNetMessage: Failed to execute function 'getType' on specified object"}));
}

TEST_F(ASNetworkPeerTest, SortsPacketsByTheirFirstByte) {
    // Wide inherits type 0 from Number, so registering Number afterwards replaces it. If Wide
    // stayed, its callback would fail the test, and four bytes would be too few for its two ints.
    // NoDefault can be registered because the script passes in a finished object; only receiving
    // one needs a default constructor.
    ASSERT_TRUE(start(R"(
        server.registerMessageClass(Last(), onNumber);
        server.registerMessageClass(NoDefault(0), onNumber);
        server.registerMessageClass(Wide(), function(m, p) { check(false); });
        server.registerMessageClass(Number(), onNumber);
        server.host(PORT, 1, onServerState);
    )",
                      R"(
        class Last : Number { zUByte getType() { return 64; } }
        class Wide : Number { int more; }
        class NoDefault : iNetMessage { NoDefault(int) {} zUByte getType() { return 2; } }
    )"));
    joinRemote();
    // 0x15 is the number of a closed connection.
    sendFromRemote({"BF 00000001", "", "15", "BE", "C0", "BF 0000", "C1", "FF 00000002"});
    // The packets are ordered, so once the last one is logged the others have been dealt with.
    ASSERT_TRUE(runUntilLogged("number 2;"));
    LogCapture::Lines lines = log.lines();
    std::erase_if(lines, [](const std::string& line) { return line.find("CreateScriptObject") != line.npos; });
    const char* unknownState = "ERROR - The state you're looking for is: 0";
    // The three packets after number 1 bring two reports of state 0 between them, and the 15
    // doesn't pass for a closed connection, as later packets still arrive. C0 is type 1, which has
    // no class. BF 0000 holds two of the four bytes of Number's int. C1 is type 2, NoDefault, and
    // FF is type 64, which arrives as a Last.
    EXPECT_THAT(lines,
                ElementsAre("server state 4;", "number 1;", unknownState, "server state 0;", unknownState,
                            "server state 0;", "WARNING - Unknown script message received: Type = 1. Message ignored",
                            "ERROR - NetworkPeer::receive: Failed to read object of type: Numbermake sure the "
                            "correct type is registered for type 0. Message type: 0",
                            HasSubstr("Failed to (DEFAULT) construct object of type: NoDefault"), "number 2;"));
}

TEST_F(ASNetworkPeerTest, RunsScriptCodeOnlyInTheScriptThreadsUpdate) {
    // Static, so that the lambda below can use it without a capture.
    static const std::thread::id scriptThread = std::this_thread::get_id();
    ScriptGlobals(engine()).function("bool onScriptThread()",
                                     [] { return std::this_thread::get_id() == scriptThread; });
    ASSERT_TRUE(start(R"(
        server.registerMessageClass(Watched(), function(m, p) { note("message"); });
        server.host(PORT, 1, function(s, p, r) { note("state"); });
    )",
                      R"(
        void note(const String &in what) { check(onScriptThread()); echo(what); }
        class Watched : Number { Watched() { note("constructor"); } }
    )"));
    // The Watched made for the registration has already logged its constructor.
    log.clear();
    joinRemote();
    sendFromRemote({"BF 00000001"});
    // The server has the connection and the message by now, but no frame has run, so neither a
    // callback nor a constructor may have been called.
    EXPECT_TRUE(log.isEmpty());
    ASSERT_TRUE(runUntilLogged("message"));
    EXPECT_THAT(log.lines(), ElementsAre("state", "constructor", "message"));
}

TEST_F(ASNetworkPeerTest, KeepsPeerIDsAndThePasswordOverARestart) {
    // The count of visits hangs on the PeerID through userRef, so a number above 1 shows that the
    // server recognised the client and handed out the same PeerID. restart() calls host() without
    // a password, while the client goes on using "secret".
    ASSERT_TRUE(start(R"(server.host(PORT, 1, tag, "secret"); connect();)", R"(
        class Player : iRefObj { int visits = 0; PeerID@ id; }
        void tag(zConnectionState state, PeerID@ peer, zInt) {
            if (state != CS_NEWCONNECTION)
                return;
            if (peer.userRef is null)
                @peer.userRef = Player();
            Player@ player = cast<Player>(peer.userRef);
            @player.id = peer;
            echo("visit " + String(++player.visits));
        }
        void connect() { client.shutDown(); check(client.connect("127.0.0.1", PORT, null, "secret")); }
        void restart() { server.shutDown(); server.host(PORT, 1, tag); }
        void replaceClient() { @client = NetworkPeer(); connect(); }
    )"));
    ASSERT_TRUE(runUntilLogged("visit 1"));
    ASSERT_TRUE(call("void connect()") && runUntilLogged("visit 2"));
    ASSERT_TRUE(call("void restart()") && call("void connect()") && runUntilLogged("visit 3"));
    // A new NetworkPeer is a stranger to the server and starts again at 1. The first "visit 1" is
    // still in the log, so this waits for the second.
    ASSERT_TRUE(call("void replaceClient()") && runUntilLogged("visit 1", 2));

    // Leaves only the lines of the teardown to be counted.
    log.clear();
    host.reset();
    EXPECT_GE(log.count("Destroying peer..."), 2) << "although each is in a cycle with its player";
}

TEST_F(ASNetworkPeerTest, ACallbackMayDropItsPeer) {
    // The handler gives up the script's handle before it calls onNumber(), so something else has
    // to keep the peer alive until its own callback has returned.
    ASSERT_TRUE(start(R"(
        server.registerMessageClass(Number(), function(m, p) { @server = null; onNumber(m, p); });
        server.host(PORT, 1, null);
    )"));
    joinRemote();
    sendFromRemote({"BF 00000001", "BF 00000002"});
    ASSERT_TRUE(runUntil([&] { return remote.got(PacketID::DisconnectionNotification); }));
    // The peer is destroyed only after the first message has been handled. The second had arrived
    // as well, but goes down with the peer.
    EXPECT_THAT(log.lines(), ElementsAre("number 1;", "Destroying peer...\n"));
}

TEST_F(ASNetworkPeerTest, AfterAShutDownInACallbackOnlyMessagesArrive) {
    // Both packets are already waiting when the state callback shuts the server down. The 00
    // behind it brings no further state report, while the message still reaches onNumber().
    ASSERT_TRUE(start(R"(
        server.registerMessageClass(Number(), onNumber);
        server.host(PORT, 1, function(s, p, r) { server.shutDown(); onServerState(s, p, r); });
    )"));
    joinRemote();
    sendFromRemote({"00", "BF 00000001"});
    ASSERT_TRUE(runUntil([&] { return remote.got(PacketID::DisconnectionNotification); }));
    EXPECT_THAT(log.messages(), ElementsAre("server state 4;", "number 1;"));
}

TEST_F(ASNetworkPeerTest, APeerMayOutliveTheScriptEngine) {
    // Static, because the lambda can't capture it. It would hold the peer beyond the end of the
    // test if it weren't reset below.
    static SharedPtr<ASNetworkPeer> kept;
    ScriptGlobals(engine()).function("void keep(NetworkPeer@)", [](ASNetworkPeer* peer) { kept = peer; });
    ASSERT_TRUE(start("server.registerMessageClass(Number(), onNumber); server.host(PORT, 1, null); keep(server);"));
    // Destroys the engine while the peer still has a script class and a callback registered.
    host.reset();
    // This works without an engine, since the peer accepts connections and packets without a
    // frame.
    joinRemote();
    sendFromRemote({"BF 00000001"});
    // The peer goes with a message in it that no script has received.
    kept.reset();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ASNetworkPeerTest, NoPartOfThePasswordCrossesTheWire) {
    const std::string_view password = "correct horse battery staple";
    // One letter longer than the password, so the refused attempt is searched for almost the same
    // text as the accepted one.
    const std::string_view guess = "correct horse battery stapler";
    // The client connects to the relay's port instead of the server's, so their traffic passes
    // through here and is recorded.
    const LossyRelay relay(port.number());
    const String connect = concat("client.connect(\"127.0.0.1\", ", uint32_t{relay.port()}, ", onClientState, ");
    ASSERT_TRUE(start(concat(R"(
        server.registerMessageClass(Number(), onNumber);
        server.host(PORT, 1, onServerState, ")",
                             password, "\");", connect, '"', password, "\");"),
                      concat("void guess() { client.shutDown(); ", connect, '"', guess, "\"); }")));
    ASSERT_TRUE(runUntilLogged("client state 2;") && runUntilLogged("server state 4;"));
    // guess() shuts the client down first, because connect() refuses to work on an active peer.
    ASSERT_TRUE(call("void guess()") && runUntilLogged("client state 11;"));

    const std::vector<Bytes> recorded = relay.recorded();
    // With nothing recorded, the search below would pass without having looked at a single
    // datagram.
    ASSERT_FALSE(recorded.empty());
    for (const std::string_view secret : {password, guess}) {
        // Moves a window of six characters along the text: 23 positions for the 28 characters of
        // the password, 24 for the guess. Much shorter parts could turn up in unrelated bytes by
        // chance.
        for (size_t start = 0; start + 6 <= secret.size(); ++start) {
            const std::string_view part = secret.substr(start, 6);
            for (const Bytes& datagram : recorded)
                ASSERT_EQ(std::search(datagram.begin(), datagram.end(), part.begin(), part.end()), datagram.end())
                    << '"' << part << "\" is on the wire";
        }
    }
}

TEST_F(ASNetworkPeerTest, TenThousandMessagesCrossALossyRelayOnceAndInOrder) {
    LossyRelay relay(port.number());
    // count() compares each value with the next one due, so a message that is missing, doubled or
    // out of order fails the check at once. "all have arrived" can be logged only once, as
    // `expected` reaches 10,000.
    ASSERT_TRUE(start(concat(R"(
        server.registerMessageClass(Number(), count);
        server.host(PORT, 1, onServerState);
        client.connect("127.0.0.1", )",
                             uint32_t{relay.port()}, ", onClientState);"),
                      R"(
        int expected = 0;
        void count(iNetMessage@ message, PeerID@) {
            check(cast<Number>(message).value == expected);
            if (++expected == 10000)
                echo("all have arrived");
        }
        void sendAll() {
            for (int i = 0; i < 10000; ++i)
                client.send(Number(i), null, NR_RELIABLE_ORDERED, NP_MEDIUM, 0, true);
        }
        void tellArrived() { echo(String(expected) + " have arrived"); }
    )"));
    ASSERT_TRUE(runUntilLogged("server state 4;") && runUntilLogged("client state 2;"));
    // Switched on only after both sides have reported the connection, so that connecting isn't put
    // at risk.
    relay.setLossy(true);
    ASSERT_TRUE(call("void sendAll()"));
    const auto lost = [&] { return log.count("server state 8;") + log.count("client state 8;") > 0; };
    // Also stops when either side reports state 8, so a lost connection fails with its log instead
    // of using up the waiting time.
    ASSERT_TRUE(runUntil([&] { return lost() || log.count("all have arrived") > 0; }));
    if (lost()) {
        // `expected` lives in the script, so it has to be logged before the lines are printed.
        ASSERT_TRUE(call("void tellArrived()"));
        FAIL() << "The connection was lost:\n" << testing::PrintToString(log.lines());
    }
    EXPECT_THAT(log.errors(), testing::IsEmpty());
    // Makes sure that the messages didn't get through merely because the relay left them alone.
    const LossyRelay::Counts counts = relay.counts();
    // Each fate comes to a tenth of the datagrams, of which there are several hundred.
    EXPECT_GT(std::min({counts.dropped, counts.doubled, counts.reordered}), 20)
        << counts.dropped << " dropped, " << counts.doubled << " doubled, " << counts.reordered << " reordered";
}

} // namespace
} // namespace Zorvik::Test
