#include "network/Loopback.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace Zorvik::Test {
namespace {

using namespace Network;
using namespace std::chrono_literals;
using enum PacketID;
using Clock = std::chrono::steady_clock;

/// What a game sends: a number and the rest of a small state, 30 times a second.
constexpr auto STREAM_PERIOD = 1000ms / 30;
constexpr size_t MESSAGE_SIZE = 64;
/// What a connection is said to survive.
constexpr Fates TOLERATED{.dropPercent = 10, .delay = 100ms};
/// Late beyond the time to give up, by the time a run of frames and the other end's own reckoning may take.
constexpr auto GIVE_UP_SLACK = 2s;

long fromEnvironment(const char* name, long otherwise) {
    const char* given = std::getenv(name);
    return given ? std::strtol(given, nullptr, 10) : otherwise;
}

/// CI runs the stream this long; ZORVIK_STREAM_SECONDS sets it for longer runs.
std::chrono::seconds streamLength() {
    return std::chrono::seconds(fromEnvironment("ZORVIK_STREAM_SECONDS", 20));
}

/// ZORVIK_STREAM_LOSS, a percentage, measures what lies beyond.
Fates streamFates() {
    Fates fates = TOLERATED;
    fates.dropPercent = static_cast<int>(fromEnvironment("ZORVIK_STREAM_LOSS", fates.dropPercent));
    return fates;
}

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

/// A host and a client that reaches it across a relay.
class LossyLinkTest : public testing::Test {
protected:
    void connect(const Fates& fates) {
        relay.emplace(port.number(), fates);
        ASSERT_TRUE(host.host(port.number(), 1));
        ASSERT_TRUE(client.connect("127.0.0.1", relay->port(), ""));
        ASSERT_TRUE(
            stepUntil([this] { step(); },
                      [this] { return client.got(ConnectionRequestAccepted) && host.got(NewIncomingConnection); }));
        relay->setLossy(true);
    }

    void step() {
        host.step();
        client.step();
    }

    [[nodiscard]] static bool hasEnded(const Endpoint& end) {
        return end.got(ConnectionLost) || end.got(DisconnectionNotification);
    }

    /// Steps until both ends have reported the end of the connection, or long after either should have.
    void awaitBothEnds(Clock::time_point since) {
        const auto deadline = since + Transport::GIVE_UP_TIME + 2 * GIVE_UP_SLACK;
        for (; Clock::now() < deadline; std::this_thread::sleep_for(1ms)) {
            step();
            for (auto [end, at] : {std::pair{&host, &hostEnded}, std::pair{&client, &clientEnded}}) {
                if (!*at && hasEnded(*end))
                    *at = Clock::now() - since;
            }
            if (hostEnded && clientEnded)
                return;
        }
    }

    ReservedPort port;
    Endpoint host;
    Endpoint client;
    std::optional<LossyRelay> relay;
    std::optional<Clock::duration> hostEnded;
    std::optional<Clock::duration> clientEnded;
};

/// Numbered messages from one end to the other, and what of them has arrived.
struct Stream {
    const char* name;
    Endpoint& from;
    Endpoint& to;
    Delivery delivery;
    uint32_t sent = 0;
    uint32_t arrived = 0;
    size_t packetsRead = 0;
    Clock::time_point lastArrival = Clock::now();
    Clock::duration longestStall{};

    void sendNext() {
        Bytes message(MESSAGE_SIZE, 0x5A);
        for (size_t byte = 0; byte < 4; ++byte)
            message[byte] = static_cast<uint8_t>(sent >> (24 - 8 * byte));
        ASSERT_GT(from.send(message, delivery), 0);
        ++sent;
    }

    /// What is wrong with what has arrived since the last look.
    [[nodiscard]] testing::AssertionResult takeArrivals(Clock::time_point now) {
        for (; packetsRead < to.packets.size(); ++packetsRead) {
            const Packet& packet = to.packets[packetsRead];
            if (packet.id != Data)
                return testing::AssertionFailure() << "packet " << int(packet.id) << " after " << describe();
            if (packet.data.size() != MESSAGE_SIZE)
                return testing::AssertionFailure() << packet.data.size() << " bytes after " << describe();
            const uint32_t number = uint32_t{packet.data[0]} << 24 | uint32_t{packet.data[1]} << 16 |
                                    uint32_t{packet.data[2]} << 8 | packet.data[3];
            if (number != arrived)
                return testing::AssertionFailure() << "message " << number << " after " << describe();
            ++arrived;
            longestStall = std::max(longestStall, now - lastArrival);
            lastArrival = now;
        }
        return testing::AssertionSuccess();
    }

    [[nodiscard]] std::string describe() const {
        char text[160];
        std::snprintf(text, sizeof text, "%u of %u messages %s, the longest stall %.2f s", arrived, sent, name,
                      seconds(longestStall));
        return text;
    }
};

TEST_F(LossyLinkTest, AStreamOfReliableMessagesCrossesTheToleratedLossOnceAndInOrder) {
    ASSERT_NO_FATAL_FAILURE(connect(streamFates()));
    Stream streams[] = {{"to the host", client, host, {.target = client.remote()}},
                        {"to the client", host, client, {.target = host.remote()}}};
    for (Stream& stream : streams)
        stream.packetsRead = stream.to.packets.size();

    const auto begin = Clock::now();
    const auto end = begin + streamLength();
    const auto drainDeadline = end + Transport::GIVE_UP_TIME + GIVE_UP_SLACK;
    for (auto now = begin;; now = Clock::now()) {
        for (Stream& stream : streams) {
            while (now < end && begin + stream.sent * STREAM_PERIOD <= now)
                ASSERT_NO_FATAL_FAILURE(stream.sendNext());
        }
        step();
        for (Stream& stream : streams)
            ASSERT_TRUE(stream.takeArrivals(Clock::now())) << "after " << seconds(now - begin) << " s";
        if (now >= end && std::all_of(std::begin(streams), std::end(streams),
                                      [](const Stream& stream) { return stream.arrived == stream.sent; }))
            break;
        ASSERT_LT(now, drainDeadline) << streams[0].describe() << "; " << streams[1].describe();
        std::this_thread::sleep_for(1ms);
    }

    const LossyRelay::Counts counts = relay->counts();
    EXPECT_GT(counts.dropped, 0);
    for (const Stream& stream : streams)
        std::printf("%s\n", stream.describe().c_str());
    std::printf("%d datagrams dropped\n", counts.dropped);
}

class CutPathTest : public LossyLinkTest, public testing::WithParamInterface<bool> {};

TEST_P(CutPathTest, BothEndsReportTheLossWithinTheTimeToGiveUp) {
    const bool fromHost = GetParam();
    ASSERT_NO_FATAL_FAILURE(connect({}));
    const auto cutAt = Clock::now();
    relay->cut(fromHost);
    awaitBothEnds(cutAt);

    ASSERT_TRUE(hostEnded && clientEnded) << "host " << hostEnded.has_value() << ", client " << clientEnded.has_value();
    EXPECT_TRUE(host.got(ConnectionLost) && client.got(ConnectionLost));
    // A path that comes back sooner keeps the connection.
    const auto earliest = Transport::GIVE_UP_TIME - 1s;
    const auto latest = Transport::GIVE_UP_TIME + GIVE_UP_SLACK;
    for (const auto& [end, ended] : {std::pair{"host", *hostEnded}, std::pair{"client", *clientEnded}}) {
        EXPECT_GT(ended, earliest) << end << " after " << seconds(ended) << " s";
        EXPECT_LT(ended, latest) << end << " after " << seconds(ended) << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(EitherWay, CutPathTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "FromTheHost" : "FromTheClient"; });

TEST_F(LossyLinkTest, AnEndThatGivesUpAMessageTellsTheOther) {
    ASSERT_NO_FATAL_FAILURE(connect({}));
    // Only the datagrams that carry this message are lost, so the host's own traffic goes on as ever.
    const Bytes message(MESSAGE_SIZE, 0xC3);
    relay->cut(false, message);
    const auto sentAt = Clock::now();
    ASSERT_GT(client.send(message, {.target = client.remote()}), 0);
    awaitBothEnds(sentAt);

    ASSERT_TRUE(hostEnded && clientEnded) << "host " << hostEnded.has_value() << ", client " << clientEnded.has_value();
    EXPECT_TRUE(host.got(ConnectionLost) && client.got(ConnectionLost));
    EXPECT_GT(*clientEnded, Transport::GIVE_UP_TIME - 1s) << seconds(*clientEnded);
    EXPECT_LT(*clientEnded, Transport::GIVE_UP_TIME + GIVE_UP_SLACK) << seconds(*clientEnded);
    EXPECT_LT(*hostEnded - *clientEnded, 1s)
        << "the host learnt of it " << seconds(*hostEnded - *clientEnded) << " s later";
    EXPECT_GT(relay->counts().cut, 1) << "the message was sent again";
}

/// Asks a host to connect and reads its answer, but never acknowledges it, so that the host's slot is still joining.
class HalfOpenClient {
public:
    explicit HalfOpenClient(uint16_t port) : host(enet_host_create(nullptr, 1, 1, 0, 0)) {
        address = {htonl(INADDR_LOOPBACK), port};
        enet_host_connect(host, &address, 1, 0);
        enet_host_flush(host);
    }
    HalfOpenClient(const HalfOpenClient&) = delete;
    HalfOpenClient& operator=(const HalfOpenClient&) = delete;
    ~HalfOpenClient() { enet_host_destroy(host); }

    /// False until the host's answer has been read.
    bool readAnswer() {
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        if (enet_socket_wait(host->socket, &condition, 0) < 0 || !(condition & ENET_SOCKET_WAIT_RECEIVE))
            return false;
        Bytes datagram(ENET_PROTOCOL_MAXIMUM_MTU);
        ENetAddress sender{};
        ENetBuffer buffer{datagram.data(), datagram.size()};
        const int length = enet_socket_receive(host->socket, &sender, &buffer, 1);
        ENetProtocolVerifyConnect verify{};
        if (length < int(sizeof(ENetProtocolHeader) + sizeof verify))
            return false;
        std::memcpy(&verify, datagram.data() + sizeof(ENetProtocolHeader), sizeof verify);
        if ((verify.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_VERIFY_CONNECT)
            return false;
        peerID = ENET_NET_TO_HOST_16(verify.outgoingPeerID);
        sessionID = verify.outgoingSessionID;
        return true;
    }

    /// Leaves, as a client that gives up connecting does, in a datagram of its own.
    void leave() const {
        const uint16_t header = peerID | sessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT;
        Bytes datagram{static_cast<uint8_t>(header >> 8),
                       static_cast<uint8_t>(header),
                       uint8_t{ENET_PROTOCOL_COMMAND_DISCONNECT} | uint8_t{ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED},
                       0xFF,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0};
        const ENetBuffer buffer{datagram.data(), datagram.size()};
        enet_socket_send(host->socket, &address, &buffer, 1);
    }

private:
    ENetHost* host;
    ENetAddress address{};
    uint16_t peerID = 0;
    uint8_t sessionID = 0;
};

TEST_F(LossyLinkTest, AConnectionInASlotFreedAndTakenAtOnceKeepsTheTimeToGiveUp) {
    ASSERT_TRUE(host.host(port.number(), 1));
    HalfOpenClient leaver(port.number());
    ASSERT_TRUE(stepUntil([this] { host.step(); }, [&] { return leaver.readAnswer(); }));
    // The host reads both at once: the slot is freed and taken again within one step.
    leaver.leave();
    ASSERT_TRUE(client.connect("127.0.0.1", port.number(), ""));
    client.step();
    ASSERT_TRUE(stepUntil([this] { step(); },
                          [this] { return client.got(ConnectionRequestAccepted) && host.got(NewIncomingConnection); }));
    // The transport's own reckoning of the round trip settles, as on any connection that has carried some traffic.
    for (uint32_t sent = 0; sent < 60; ++sent) {
        ASSERT_GT(host.send(Bytes(MESSAGE_SIZE, 0x5A), {.target = host.remote()}), 0);
        ASSERT_TRUE(stepUntil([this] { step(); }, [&] { return client.count(Data) > sent; }));
    }

    // The client stops acknowledging anything.
    const auto silentSince = Clock::now();
    ASSERT_TRUE(stepUntil([this] { host.step(); }, [this] { return hasEnded(host); }));
    const auto hostEnded = Clock::now() - silentSince;
    EXPECT_GT(hostEnded, Transport::GIVE_UP_TIME - 1s) << seconds(hostEnded);
    client.step();
    EXPECT_TRUE(host.got(ConnectionLost) && client.got(ConnectionLost)) << "the client wasn't told";
}

} // namespace
} // namespace Zorvik::Test
