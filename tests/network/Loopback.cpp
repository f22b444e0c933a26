#include "network/Loopback.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

void UdpSocket::wait(std::chrono::milliseconds timeout) const {
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(handle, &condition, static_cast<enet_uint32>(timeout.count()));
}

namespace {

uint32_t relaySeed() {
    const char* given = std::getenv("ZORVIK_RELAY_SEED");
    const uint32_t seed = given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device()();
    std::printf("Lossy relay seed: %u (ZORVIK_RELAY_SEED)\n", seed);
    return seed;
}

} // namespace

LossyRelay::LossyRelay(uint16_t hostPort, Fates fates)
    : fates(fates), seedUsed(relaySeed()), hostPort(hostPort), random(seedUsed), thread([this] { run(); }) {}

LossyRelay::~LossyRelay() {
    running = false;
    thread.join();
}

void LossyRelay::cut(bool fromHost, Bytes marker) {
    const std::lock_guard lock(mutex);
    cutMarker[fromHost] = std::move(marker);
}

LossyRelay::Counts LossyRelay::counts() const {
    const std::lock_guard lock(mutex);
    return tally;
}

std::vector<Bytes> LossyRelay::recorded() const {
    const std::lock_guard lock(mutex);
    return all;
}

void LossyRelay::run() {
    constexpr auto longestWait = 1ms;
    Bytes datagram;
    while (running) {
        auto wait = longestWait;
        if (!pending.empty())
            wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(pending.begin()->first - Clock::now()), 0ms,
                              longestWait);
        socket.wait(wait);
        for (uint16_t sender = 0; socket.receive(datagram, sender);)
            take(datagram, sender, Clock::now());
        release(Clock::now());
    }
}

void LossyRelay::take(Bytes datagram, uint16_t sender, Clock::time_point now) {
    const bool fromHost = sender == hostPort;
    if (!fromHost)
        clientPort = sender;
    {
        const std::lock_guard lock(mutex);
        all.push_back(datagram);
        const std::optional<Bytes>& marker = cutMarker[fromHost];
        if (marker && std::search(datagram.begin(), datagram.end(), marker->begin(), marker->end()) != datagram.end()) {
            ++tally.cut;
            return;
        }
    }
    const int chance = lossy ? std::uniform_int_distribution(0, 99)(random) : 100;
    int copies = 1;
    std::optional<uint64_t> heldAt;
    auto due = now + fates.delay;
    if (chance < fates.dropPercent) {
        copies = 0;
    } else if (chance < fates.dropPercent + fates.doublePercent) {
        copies = 2;
    } else if (chance < fates.dropPercent + fates.doublePercent + fates.holdPercent) {
        heldAt = sentTo[!fromHost];
        due += fates.holdTime;
    }
    {
        const std::lock_guard lock(mutex);
        tally.dropped += copies == 0;
        tally.doubled += copies == 2;
    }
    for (int copy = 0; copy < copies; ++copy)
        pending.emplace(due, Pending{datagram, !fromHost, heldAt});
}

void LossyRelay::release(Clock::time_point now) {
    while (!pending.empty() && pending.begin()->first <= now) {
        const Pending& next = pending.begin()->second;
        if (const uint16_t receiver = next.toHost ? hostPort : clientPort; receiver != 0)
            socket.send(receiver, next.datagram);
        if (next.heldAt && *next.heldAt != sentTo[next.toHost]) {
            const std::lock_guard lock(mutex);
            ++tally.reordered;
        }
        ++sentTo[next.toHost];
        pending.erase(pending.begin());
    }
}

} // namespace Zorvik::Test
