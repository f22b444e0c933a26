#pragma once

#include "network/PasswordKey.h"
#include "network/Transport.h"

#include <enet/enet.h>

#include <chrono>
#include <map>
#include <unordered_map>

namespace Zorvik::Network {

/// The inside of an active `Transport`: one socket and its connections. It is used under the transport's mutex.
///
/// Each ENet packet is a `Frame`. A connection opens with five of them, and carries data only after that:
///
///     client                                  host
///     Hello (identity)                 ->
///                                      <-     Challenge (fresh random bytes)
///     Answer (proof of the password)   ->     refuses, with the reason as ENet's disconnect data, or answers
///     reports the connection           <-     Welcome (identity)
///     Ready                            ->     reports the connection
///
/// The password never crosses the wire, and a host shows its identity only to those who know the password.
/// Channels overtake each other, so without the last step a host's first data could arrive before its welcome.
class Transport::Session {
public:
    /// A session that has no `address` to listen on can only connect. Null when there is no socket to be had.
    [[nodiscard]] static std::unique_ptr<Session> open(const ENetAddress* address, size_t maxIncoming, Guid guid,
                                                       std::string_view password, Inbox& inbox);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    [[nodiscard]] bool connect(const ENetAddress& address);
    bool service();
    void send(ByteView data, const Delivery& delivery, int32_t receipt);
    void close(Guid remote, bool notify);

    /// Begins to close every connection, and admits no more.
    void closeAll();
    [[nodiscard]] bool isClosing() const;
    /// Tells those that are still closing, once and without waiting for an answer.
    void abandonAll();

    [[nodiscard]] String statistics() const;

private:
    using Clock = std::chrono::steady_clock;

    /// The first byte of a packet. Numbers that follow it are big-endian.
    enum class Frame : uint8_t {
        Hello,     // 64 bits of identity
        Welcome,   // 64 bits of identity
        Ready,     // nothing
        Data,      // the data
        DataToAck, // 32 bits of receipt, the data
        Ack,       // 32 bits of receipt
        Challenge, // the challenge
        Answer,    // the proof
    };

    /// A client's link goes through the stages that await a challenge and a welcome, a host's through the others.
    enum class Stage {
        Free,
        AwaitingHello,
        AwaitingChallenge,
        AwaitingAnswer,
        AwaitingWelcome,
        AwaitingReady,
        Connected,
        Closing
    };

    /// A command is known by its channel and its reliable sequence number, which are unique while it is unacknowledged
    /// but come round again after 65,536 commands. So the number of times it was sent, and when last, tell it from one
    /// that came later.
    struct Resent {
        uint32_t key = 0;
        /// ENet's clock, in milliseconds.
        uint32_t firstSent = 0;
        uint32_t lastSent = 0;
        uint16_t sendAttempts = 0;
        [[nodiscard]] bool operator<(const Resent& other) const { return key < other.key; }
        [[nodiscard]] bool isLaterLookAt(const Resent& earlier) const {
            return key == earlier.key && (sendAttempts > earlier.sendAttempts ||
                                          (sendAttempts == earlier.sendAttempts && lastSent == earlier.lastSent));
        }
    };

    /// What is known of the system in one of ENet's slots.
    struct Link {
        Session* session = nullptr;
        ENetPeer* peer = nullptr;
        Stage stage = Stage::Free;
        Guid guid = UNASSIGNED_GUID;
        /// For the handshake.
        Clock::time_point deadline = Clock::time_point::max();
        /// On a host, what a client has said it is, until it proves the password, and what it has been asked.
        Guid claimed = UNASSIGNED_GUID;
        PasswordKey::Challenge challenge{};
        /// For each receipt of an unreliable packet, when the packet counts as lost.
        std::map<int32_t, Clock::time_point> awaitedAcks;
        /// The reliable commands that ENet has had to send again, sorted by key, as it stood at the last look.
        std::vector<Resent> resent;
        /// ENet's clock when the oldest of them was first sent, and at the last look; none while `resent` is empty.
        uint32_t oldestResent = 0;
        uint32_t lastReview = 0;
        /// ENet's counts of the commands that have run out of time and of those sent, at the last look.
        uint32_t seenLost = 0;
        uint32_t seenSent = 0;
    };

    Session(ENetHost& host, size_t maxIncoming, Guid guid, std::string_view password, Inbox& inbox);

    [[nodiscard]] Link& linkOf(const ENetPeer& peer) { return links[peer.incomingPeerID]; }
    [[nodiscard]] static bool isAdmitted(const Link& link) {
        return link.stage == Stage::AwaitingReady || link.stage == Stage::Connected;
    }
    [[nodiscard]] static bool isJoining(const Link& link) {
        return link.stage == Stage::AwaitingChallenge || link.stage == Stage::AwaitingWelcome;
    }

    void handle(const ENetEvent& event);
    void onConnect(Link& link);
    void onDisconnect(Link& link, uint32_t reason);
    void onFrame(Link& link, ByteView bytes);
    void onHello(Link& link, BitStream& body);
    void onChallenge(Link& link, const BitStream& body);
    void onAnswer(Link& link, const BitStream& body);
    void onWelcome(Link& link, BitStream& body);
    void onTraffic(Link& link, Frame frame, BitStream& body);
    void supervise(Link& link, Clock::time_point now);
    void watchResends(Link& link);
    void reviewResends(Link& link);
    [[nodiscard]] bool hasOverdueMessage(const Link& link) const;
    void giveUp(Link& link);

    void sendData(Link& link, ByteView data, const Delivery& delivery, int32_t receipt);
    static void onReceiptPacketFreed(ENetPacket* packet);
    void giveUpAcks(Link& link, Clock::time_point dueBy);

    void admit(Link& link, Guid remote);
    void establish(Link& link, PacketID announcement);
    void beginClosing(Link& link, PacketID reason);
    void abandon(Link& link);
    void drop(Link& link);
    void report(const Link& link, PacketID id, ByteView data = {});

    ENetHost& host;
    size_t maxIncoming;
    const Guid guid;
    /// Of the password that a host asks for, or that a client gives.
    const PasswordKey key;
    Inbox& inbox;
    std::vector<Link> links;
    /// The links that have proved the password and aren't closing.
    std::unordered_map<Guid, Link*> admitted;
    /// Reused by `reviewResends`, so that looking at the resends allocates nothing once they are under way.
    std::vector<Resent> previousResent;
};

} // namespace Zorvik::Network
