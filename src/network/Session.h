#pragma once

#include "network/Transport.h"

#include <enet/enet.h>

#include <chrono>
#include <map>
#include <unordered_map>

namespace Zorvik::Network {

/// The inside of an active `Transport`: one socket and its connections. It is used under the transport's mutex.
///
/// Each ENet packet is a `Frame`. A connection opens with three of them, and carries data only after that:
///
///     client                                  host
///     Hello (identity, password)       ->     refuses, with the reason as ENet's disconnect data, or answers
///     reports the connection           <-     Welcome (identity)
///     Ready                            ->     reports the connection
///
/// Channels overtake each other, so without the third step a host's first data could arrive before its welcome.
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
        Hello,     // 64 bits of identity, the password
        Welcome,   // 64 bits of identity
        Ready,     // nothing
        Data,      // the data
        DataToAck, // 32 bits of receipt, the data
        Ack,       // 32 bits of receipt
    };

    enum class Stage { Free, AwaitingHello, AwaitingWelcome, AwaitingReady, Connected, Closing };

    /// What is known of the system in one of ENet's slots.
    struct Link {
        Session* session = nullptr;
        ENetPeer* peer = nullptr;
        Stage stage = Stage::Free;
        Guid guid = UNASSIGNED_GUID;
        /// For the handshake.
        Clock::time_point deadline = Clock::time_point::max();
        /// For each receipt of an unreliable packet, when the packet counts as lost.
        std::map<int32_t, Clock::time_point> awaitedAcks;
    };

    Session(ENetHost& host, size_t maxIncoming, Guid guid, std::string_view password, Inbox& inbox);

    [[nodiscard]] Link& linkOf(const ENetPeer& peer) { return links[peer.incomingPeerID]; }
    [[nodiscard]] static bool isAdmitted(const Link& link) {
        return link.stage == Stage::AwaitingReady || link.stage == Stage::Connected;
    }

    void handle(const ENetEvent& event);
    void onConnect(Link& link);
    void onDisconnect(Link& link, uint32_t reason);
    void onFrame(Link& link, ByteView bytes);
    void onHello(Link& link, BitStream& body);
    void onWelcome(Link& link, BitStream& body);
    void onTraffic(Link& link, Frame frame, BitStream& body);
    void supervise(Link& link, Clock::time_point now);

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
    /// The one that a host asks for, or that a client gives.
    const std::string password;
    Inbox& inbox;
    std::vector<Link> links;
    /// The links that have passed the password and aren't closing.
    std::unordered_map<Guid, Link*> admitted;
};

} // namespace Zorvik::Network
