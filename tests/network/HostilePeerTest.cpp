#include "network/PasswordKey.h"
#include "network/PeerFixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>

namespace Zorvik::Test {
namespace {

using Network::ByteView;
using Network::PasswordKey;
using testing::ElementsAre;

// The transport's frames, written out by hand.
constexpr Network::Guid IDENTITY = 0x0102030405060708;
constexpr const char* HELLO = "00 0102030405060708";
constexpr const char* READY = "02";
constexpr const char* NUMBER_SEVEN = "03 BF 00000007";
constexpr uint8_t CHALLENGE = 0x06;
constexpr uint8_t ANSWER = 0x07;

/// All that ENet has asked for in this process, in bytes.
std::atomic<size_t> allocated;

/// Speaks ENet and nothing more.
class RawClient {
public:
    explicit RawClient(uint16_t port) : host(enet_host_create(nullptr, 1, 2, 0, 0)) {
        address = {htonl(INADDR_LOOPBACK), port};
        peer = enet_host_connect(host, &address, 2, 0);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    ~RawClient() { enet_host_destroy(host); }

    void step() {
        for (ENetEvent event; enet_host_service(host, &event, 0) > 0;) {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                refusal = event.data;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
            }
        }
    }

    [[nodiscard]] bool isConnected() const { return peer->state == ENET_PEER_STATE_CONNECTED; }
    void leave() { enet_peer_disconnect(peer, 0); }

    void send(const Bytes& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(peer, 0, packet) < 0)
            enet_packet_destroy(packet);
    }

    /// Sends a datagram with this connection's header in front of `commands`.
    void forge(Bytes commands) const {
        const int header = peer->outgoingPeerID | peer->outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT;
        commands.insert(commands.begin(), {static_cast<uint8_t>(header >> 8), static_cast<uint8_t>(header)});
        const ENetBuffer buffer{commands.data(), commands.size()};
        enet_socket_send(host->socket, &address, &buffer, 1);
    }

    std::optional<uint32_t> refusal;
    std::vector<Bytes> received;

private:
    ENetHost* host;
    ENetAddress address{};
    ENetPeer* peer;
};

class HostilePeerTest : public PeerFixture {
protected:
    void SetUp() override {
        const auto countingMalloc = [](size_t size) {
            allocated += size;
            return std::malloc(size);
        };
        const ENetCallbacks callbacks{countingMalloc, std::free, std::abort};
        enet_initialize_with_callbacks(ENET_VERSION, &callbacks);

        ASSERT_TRUE(start(R"(
            server.registerMessageClass(Number(), onNumber);
            server.registerMessageClass(Rich(), function(m, p) { echo("rich;"); });
            server.host(PORT, 2, onServerState, "pw");
        )",
                          R"(
            class Rich : iNetMessage {
                Rich@ left; String@ name; Rich@ right; Transform place; bool flag;
                zUByte getType() { return 1; }
            }
            void connect() { client.connect("127.0.0.1", PORT, onClientState, "pw"); }
        )"));
        alongside = [this] {
            for (const auto& attacker : attackers)
                attacker->step();
        };
    }

    RawClient& connect() {
        RawClient& attacker = *attackers.emplace_back(std::make_unique<RawClient>(port.number()));
        EXPECT_TRUE(runUntil([&] { return attacker.isConnected(); }));
        return attacker;
    }

    /// Says hello, and returns the challenge that comes back.
    PasswordKey::Challenge greet(RawClient& attacker) {
        attacker.send(fromHex(HELLO));
        PasswordKey::Challenge challenge{};
        if (!runUntil([&] { return !attacker.received.empty(); }))
            return challenge;
        const Bytes& frame = attacker.received.front();
        EXPECT_EQ(frame.size(), 1 + challenge.size());
        EXPECT_EQ(frame.at(0), CHALLENGE);
        std::copy_n(frame.begin() + 1, std::min(frame.size() - 1, challenge.size()), challenge.begin());
        return challenge;
    }

    static Bytes answer(ByteView proof) {
        Bytes frame{ANSWER};
        frame.insert(frame.end(), proof.begin(), proof.end());
        return frame;
    }

    RawClient& logIn() {
        RawClient& attacker = connect();
        lastChallenge = greet(attacker);
        lastAnswer = answer(password.prove(lastChallenge, IDENTITY));
        attacker.send(lastAnswer);
        attacker.send(fromHex(READY));
        EXPECT_TRUE(runUntilLogged("server state 4;"));
        return attacker;
    }

    /// By then the host has also read whatever was sent to it before.
    void expectAnHonestClientToGetIn() { EXPECT_TRUE(call("void connect()") && runUntilLogged("client state 2;")); }

    Bytes randomBytes(const char* prefix, size_t maxLength) {
        Bytes bytes = fromHex(prefix);
        for (size_t count = random() % (maxLength + 1); count > 0; --count)
            bytes.push_back(static_cast<uint8_t>(random()));
        return bytes;
    }

    const PasswordKey password{"pw"};
    PasswordKey::Challenge lastChallenge{};
    Bytes lastAnswer;
    std::vector<std::unique_ptr<RawClient>> attackers;
    std::mt19937 random;
};

TEST_F(HostilePeerTest, NothingReachesTheScriptWithoutThePassword) {
    const UdpSocket socket;
    for (int i = 0; i < 300; ++i)
        socket.send(port.number(), randomBytes(i % 2 ? "" : "8FFF 0000 82FF 0001", i % 30 ? 60 : 9000));

    const PasswordKey otherPassword("pW");
    using Challenge = PasswordKey::Challenge;
    const std::pair<const char*, std::function<Bytes(const Challenge&)>> wrongAnswers[] = {
        {"random bytes", [&](const Challenge&) { return answer(PasswordKey::makeChallenge()); }},
        {"another password", [&](const Challenge& c) { return answer(otherPassword.prove(c, IDENTITY)); }},
        {"another identity", [&](const Challenge& c) { return answer(password.prove(c, IDENTITY + 1)); }},
        {"another challenge", [&](const Challenge&) { return answer(password.prove({}, IDENTITY)); }},
        {"cut short", [&](const Challenge& c) { return answer(ByteView(password.prove(c, IDENTITY)).first(31)); }},
        {"a byte too many",
         [&](const Challenge& c) {
             Bytes frame = answer(password.prove(c, IDENTITY));
             frame.push_back(0);
             return frame;
         }},
        {"nothing", [&](const Challenge&) { return Bytes{ANSWER}; }},
        {"the password", [&](const Challenge&) { return fromHex("07 7077"); }},
    };

    // Every other kind of frame, then a greeting that is cut short, the greeting, and a wrong answer to its challenge.
    const Bytes hello = fromHex(HELLO);
    for (size_t i = 0; i < std::size(wrongAnswers); ++i) {
        const auto& [what, makeAnswer] = wrongAnswers[i];
        RawClient& attacker = connect();
        for (const char* frame :
             {READY, NUMBER_SEVEN, "01 0102030405060708", "04 00000001 BF 00000007", "05", "06", "07"}) {
            attacker.send(fromHex(frame));
            attacker.send(randomBytes(frame, 40));
        }
        attacker.send({hello.begin(), hello.begin() + static_cast<ptrdiff_t>(1 + i % (hello.size() - 1))});
        attacker.send(fromHex(NUMBER_SEVEN));
        const Challenge challenge = greet(attacker);
        attacker.send(fromHex(NUMBER_SEVEN));
        attacker.send(makeAnswer(challenge));
        // There is one answer to each challenge.
        attacker.send(answer(password.prove(challenge, IDENTITY)));
        attacker.send(fromHex(READY));
        attacker.send(fromHex(NUMBER_SEVEN));
        ASSERT_TRUE(runUntil([&] { return attacker.refusal.has_value(); })) << what;
        EXPECT_EQ(attacker.refusal, 24U) << what;
        EXPECT_EQ(attacker.received.size(), 1) << what << ": only the challenge";
    }
    EXPECT_TRUE(log.isEmpty());
    expectAnHonestClientToGetIn();
}

TEST_F(HostilePeerTest, AnAnswerThatLetSomebodyInCannotBeReplayed) {
    RawClient& owner = logIn();
    owner.leave();
    ASSERT_TRUE(runUntilLogged("server state 8;"));

    RawClient& thief = connect();
    EXPECT_NE(greet(thief), lastChallenge);
    thief.send(lastAnswer);
    ASSERT_TRUE(runUntil([&] { return thief.refusal.has_value(); }));
    EXPECT_EQ(thief.refusal, 24U);
}

TEST_F(HostilePeerTest, TheHostSurvivesRubbishAfterThePassword) {
    RawClient& attacker = logIn();
    for (int i = 0; i < 300; ++i) {
        for (const char* prefix :
             {"00", "01", "03", "03 C0", "03 C0 00", "03 C0 FFFFFFFF", "04", "05", "06", "07", "FF"})
            attacker.send(randomBytes(prefix, i % 2 ? 6 : 200));
    }
    attacker.send(fromHex("03 BF 7FFFFFFF"));
    ASSERT_TRUE(runUntilLogged("number 2147483647;"));
    EXPECT_TRUE(log.contains("rich;"));
    EXPECT_EQ(log.count("server state "), log.count("server state 0;") + 1) << "no state can be forged";

    for (int i = 0; i < 300; ++i)
        attacker.forge(randomBytes("", 60));
    expectAnHonestClientToGetIn();
}

TEST_F(HostilePeerTest, AConnectedIdentityCannotBeClaimed) {
    RawClient& owner = logIn();
    RawClient& thief = connect();
    thief.send(answer(password.prove(greet(thief), IDENTITY)));
    ASSERT_TRUE(runUntil([&] { return thief.refusal.has_value(); }));
    EXPECT_EQ(thief.refusal, 18U);

    owner.send(fromHex(NUMBER_SEVEN));
    ASSERT_TRUE(runUntilLogged("number 7;"));
    EXPECT_THAT(log.lines(), ElementsAre("server state 4;", "number 7;"));
}

TEST_F(HostilePeerTest, FragmentsCannotMakeTheHostAllocateMuch) {
    // The first of each packet's fragments: sequence number, data length, count, number, total length, offset, data.
    const char* const claims[] = {
        "0001 00000800 00000000 01000000 00000000 FF", // 16 MiB
        "0001 00100000 00000000 00000010 00000000 FF", // 16 bytes, in a million fragments
    };
    const RawClient& attacker = connect();
    const size_t before = allocated;
    for (int sequence = 10; sequence < 60; ++sequence)
        attacker.forge(fromHex(concat("08 01 00", sequence, "00", sequence, claims[sequence % 2])));
    expectAnHonestClientToGetIn();
    EXPECT_LT(allocated - before, size_t{1} << 20);
}

TEST_F(HostilePeerTest, AStrangerWhoHoardsIsDroppedBeforeItCanLogIn) {
    RawClient& hoarder = connect();
    hoarder.forge(fromHex("08 01 0009 0009 0001 00000100 00000000 00080000 00000000 FF"));
    expectAnHonestClientToGetIn();
    hoarder.send(fromHex(HELLO));

    // Had the hoarder been heard, it would have been challenged well before the next one was let in.
    RawClient& next = connect();
    next.send(answer(password.prove(greet(next), IDENTITY)));
    ASSERT_TRUE(runUntil([&] { return next.received.size() > 1 || next.refusal; }));
    EXPECT_FALSE(next.refusal);
    EXPECT_TRUE(hoarder.received.empty());
}

TEST_F(HostilePeerTest, SilentStrangersLoseTheirSlots) {
    // More than the host has slots. They answer ENet's pings, so only the limit on the handshake gets rid of them.
    for (int i = 0; i < 40; ++i)
        connect();
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
} // namespace Zorvik::Test
