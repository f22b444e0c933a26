#include "network/Loopback.h"

#include <algorithm>
#include <thread>

namespace Zorvik::Test {

using namespace std::chrono_literals;

Bytes fromHex(std::string_view digits) {
    std::string packed(digits);
    std::erase(packed, ' ');
    Bytes bytes;
    for (size_t i = 0; i < packed.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(packed.substr(i, 2), nullptr, 16)));
    return bytes;
}

bool stepUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (step(); !done(); step()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void Endpoint::step() {
    while (service()) {
    }
    for (Network::Packet& packet : receive())
        packets.push_back(std::move(packet));
}

size_t Endpoint::count(Network::PacketID id) const {
    return std::count_if(packets.begin(), packets.end(), [id](const auto& packet) { return packet.id == id; });
}

std::vector<Bytes> Endpoint::data() const {
    std::vector<Bytes> all;
    for (const Network::Packet& packet : packets) {
        if (packet.id == Network::PacketID::Data)
            all.push_back(packet.data);
    }
    return all;
}

UdpSocket::UdpSocket() : handle(enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM)) {
    const ENetAddress address{htonl(INADDR_LOOPBACK), 0};
    enet_socket_bind(handle, &address);
    enet_socket_set_option(handle, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(handle, ENET_SOCKOPT_RCVBUF, ENET_HOST_RECEIVE_BUFFER_SIZE);
}

UdpSocket::~UdpSocket() {
    enet_socket_destroy(handle);
}

uint16_t UdpSocket::port() const {
    ENetAddress address{};
    enet_socket_get_address(handle, &address);
    return address.port;
}

void UdpSocket::send(uint16_t port, Bytes datagram) const {
    const ENetAddress address{htonl(INADDR_LOOPBACK), port};
    const ENetBuffer buffer{datagram.data(), datagram.size()};
    enet_socket_send(handle, &address, &buffer, 1);
}

bool UdpSocket::receive(Bytes& datagram, uint16_t& senderPort) const {
    datagram.resize(ENET_PROTOCOL_MAXIMUM_MTU);
    ENetAddress sender{};
    ENetBuffer buffer{datagram.data(), datagram.size()};
    datagram.resize(std::max(enet_socket_receive(handle, &sender, &buffer, 1), 0));
    senderPort = sender.port;
    return !datagram.empty();
}

void LossyRelay::step() {
    enum Fate { Drop, Double, HoldBack, Pass, FATE_COUNT = 5 };
    Bytes datagram;
    for (uint16_t sender = 0; socket.receive(datagram, sender);) {
        recorded.push_back(datagram);
        const bool fromHost = sender == hostPort;
        if (!fromHost)
            clientPort = sender;
        const uint16_t receiver = fromHost ? clientPort : hostPort;
        switch (lossy ? static_cast<Fate>(random() % FATE_COUNT) : Pass) {
        case Drop: ++dropped; break;
        case HoldBack: heldBack[fromHost].push_back(datagram); break;
        case Double:
            ++doubled;
            socket.send(receiver, datagram);
            [[fallthrough]];
        default:
            socket.send(receiver, datagram);
            for (; !heldBack[fromHost].empty(); heldBack[fromHost].pop_back(), ++reordered)
                socket.send(receiver, heldBack[fromHost].back());
        }
    }
}

} // namespace Zorvik::Test
