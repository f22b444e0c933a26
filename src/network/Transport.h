#pragma once

#include "core/String.h"
#include "network/BitStream.h"
#include "network/NetworkTypes.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zorvik::Network {

/// What a packet tells. The transport alone decides this: all that a remote system sends is `Data`.
/// The numbers of the refusals and of `DisconnectionNotification` also say on the wire why a connection ends.
enum class PacketID : uint8_t {
    Data = 0,
    ReceiptAcked = 14,
    ReceiptLoss = 15,
    ConnectionRequestAccepted = 16,
    ConnectionAttemptFailed = 17,
    AlreadyConnected = 18,
    NewIncomingConnection = 19,
    NoFreeIncomingConnections = 20,
    DisconnectionNotification = 21,
    ConnectionLost = 22,
    InvalidPassword = 24,
};

struct Packet {
    PacketID id = PacketID::Data;
    /// Unassigned when a request to connect has failed or was refused.
    Guid guid = UNASSIGNED_GUID;
    SystemAddress address;
    /// Never empty for `Data`.
    std::vector<uint8_t> data;
};

struct Delivery {
    zNetReliability reliability = NR_RELIABLE_ORDERED;
    zNetPriority priority = NP_MEDIUM;
    /// 255 is the same channel as 254.
    uint8_t channel = 0;
    Guid target = UNASSIGNED_GUID;
    /// To everybody but the target.
    bool broadcast = false;
};

/// Connections over UDP: ENet, with a password, identities and receipts on top. Nothing is encrypted.
/// Any thread may call it, but only one at a time may start it or shut it down.
class Transport {
public:
    /// In bytes, for each packet.
    static constexpr size_t MAX_DATA_SIZE = size_t{1} << 20;
    /// While packets of this many bytes wait for `receive`, no more are taken in, which holds their senders back.
    static constexpr size_t MAX_BACKLOG = size_t{16} << 20;
    /// A connection is given up once a message, or the transport's own ping, has waited this long for its
    /// acknowledgement. The end that gives up tells the other, and both report the connection lost.
    static constexpr std::chrono::milliseconds GIVE_UP_TIME{10'000};
    /// An unacknowledged message is sent again after the round trip and some, doubling each time up to this, or up to
    /// the round trip where that is longer.
    static constexpr std::chrono::milliseconds MAX_RESEND_INTERVAL{1'000};

    Transport();
    /// Drops the connections without a word.
    ~Transport();

    /// Holds from the next `host` on.
    void setIncomingPassword(std::string_view password);

    /// These two need an inactive transport. They log why they fail.
    [[nodiscard]] bool host(uint16_t port, uint16_t maxConnections);
    /// Blocks while the name is looked up. The answer comes as a packet, within six seconds.
    [[nodiscard]] bool connect(const String& hostName, uint16_t port, std::string_view password);

    /// Closes every connection, and blocks for up to half a second so that what has been sent can arrive.
    void shutdown();

    [[nodiscard]] bool isActive() const;

    /// Sends, takes in, acknowledges and repeats; none of that happens between calls, so a connection whose end isn't
    /// serviced for `GIVE_UP_TIME` may be lost. It never waits.
    /// Returns whether it found work, in which case there may be more.
    bool service();

    [[nodiscard]] bool hasPackets() const;
    /// Takes all the packets that wait, the oldest first.
    [[nodiscard]] std::vector<Packet> receive();

    /// Returns a receipt number, counted from 1, even if nobody is addressed; -1 when inactive or the data too large.
    int32_t send(ByteView data, const Delivery& delivery);

    /// With `notify`, what has been sent arrives first; without, the other end finds out by a time-out.
    /// This end gets no packet about it.
    void closeConnection(Guid remote, bool notify);

    /// A few lines for each connection.
    [[nodiscard]] String statistics() const;

private:
    class Session;

    struct Inbox {
        std::vector<Packet> packets;
        size_t bytes = 0;
    };

    const Guid guid;
    mutable std::mutex mutex;
    std::string incomingPassword;
    int32_t lastReceipt = 0;
    Inbox inbox;
    /// Null while inactive.
    std::unique_ptr<Session> session;
};

} // namespace Zorvik::Network
