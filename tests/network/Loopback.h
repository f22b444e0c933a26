#pragma once

#include "network/Transport.h"
#include "support/ReservedPort.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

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

private:
    ENetSocket handle;
};

/// Stands between one client at a time and a host. In each direction it drops a fifth of the datagrams, doubles a
/// fifth and holds a fifth back until others have overtaken them.
class LossyRelay {
public:
    explicit LossyRelay(uint16_t hostPort) : hostPort(hostPort) {}

    [[nodiscard]] uint16_t port() const { return socket.port(); }
    void step();

    /// The handshake has a time limit that a run of bad luck could break, so the losses start when this is set.
    bool lossy = false;
    int dropped = 0;
    int doubled = 0;
    int reordered = 0;
    /// Every datagram that came in, from either side.
    std::vector<Bytes> recorded;

private:
    UdpSocket socket;
    uint16_t hostPort;
    uint16_t clientPort = 0;
    std::vector<Bytes> heldBack[2];
    std::minstd_rand random;
};

} // namespace Zorvik::Test
