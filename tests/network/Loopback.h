#pragma once

#include "network/Transport.h"
#include "support/ReservedPort.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace Zorvik::Test {

using Bytes = std::vector<uint8_t>;

/// "BF 0102" gives three bytes.
[[nodiscard]] Bytes fromHex(std::string_view digits);

/// Calls `step` until `done` holds. False when that takes longer than any time-out of the network.
[[nodiscard]] bool stepUntil(const std::function<void()>& step, const std::function<bool()>& done);

/// A transport that the test drives, with all that it has reported.
struct Endpoint : Network::Transport {
    void step();

    [[nodiscard]] size_t count(Network::PacketID id) const;
    [[nodiscard]] bool got(Network::PacketID id) const { return count(id) > 0; }
    [[nodiscard]] std::vector<Bytes> data() const;
    /// The system that the first packet came from.
    [[nodiscard]] Network::Guid remote() const { return packets.at(0).guid; }

    std::vector<Network::Packet> packets;
};

class UdpSocket {
public:
    UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket();

    [[nodiscard]] uint16_t port() const;
    void send(uint16_t port, Bytes datagram) const;
    /// False when nothing waits.
    bool receive(Bytes& datagram, uint16_t& senderPort) const;
    /// Returns when a datagram waits or the time is up.
    void wait(std::chrono::milliseconds timeout) const;

private:
    ENetSocket handle;
};

/// What a relay does with the datagrams of each direction. The chances are percentages, drawn for each datagram.
struct Fates {
    int dropPercent = 0;
    int doublePercent = 0;
    /// Held back `holdTime` longer than the others, so that those that follow soon overtake it.
    int holdPercent = 0;
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds holdTime{5};
};

/// Stands between one client at a time and a host, on a thread of its own, so that its socket is read however slowly
/// the ends run. Its fates are drawn from a seed of its own, which it prints, and which ZORVIK_RELAY_SEED replaces.
class LossyRelay {
public:
    /// Within what a connection is said to survive.
    static constexpr Fates ROUGH{.dropPercent = 10, .doublePercent = 10, .holdPercent = 10};

    explicit LossyRelay(uint16_t hostPort, Fates fates = ROUGH);
    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;
    ~LossyRelay();

    [[nodiscard]] uint16_t port() const { return socket.port(); }
    [[nodiscard]] uint32_t seed() const { return seedUsed; }

    /// The handshake has a time limit that a run of bad luck could break, so the drops, doubles and holds start when
    /// this is set. The delay holds throughout.
    void setLossy(bool on) { lossy = on; }
    /// From now on drops each datagram from that side that holds `marker`; every one when it is empty.
    void cut(bool fromHost, Bytes marker = {});

    struct Counts {
        int dropped = 0;
        int doubled = 0;
        /// Held back and overtaken.
        int reordered = 0;
        int cut = 0;
    };
    [[nodiscard]] Counts counts() const;
    /// Every datagram that came in, from either side.
    [[nodiscard]] std::vector<Bytes> recorded() const;

private:
    using Clock = std::chrono::steady_clock;

    struct Pending {
        Bytes datagram;
        bool toHost = false;
        /// For a datagram held back, how many had been sent its way when it was held.
        std::optional<uint64_t> heldAt;
    };

    void run();
    void take(Bytes datagram, uint16_t sender, Clock::time_point now);
    void release(Clock::time_point now);

    const Fates fates;
    const uint32_t seedUsed;
    UdpSocket socket;
    const uint16_t hostPort;
    std::atomic<bool> lossy = false;
    std::atomic<bool> running = true;

    mutable std::mutex mutex;
    Counts tally;
    std::vector<Bytes> all;
    std::optional<Bytes> cutMarker[2];

    // Only the relay's thread uses these.
    uint16_t clientPort = 0;
    std::mt19937 random;
    std::multimap<Clock::time_point, Pending> pending;
    uint64_t sentTo[2] = {};

    std::thread thread;
};

} // namespace Zorvik::Test
