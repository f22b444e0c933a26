/*
 * Runs at most one session at a time behind a mutex, with an inbox that outlasts it. Hosting or
 * connecting opens the session; the caller must then keep calling `service`, which turns network
 * events into packets for `receive` to hand over. Sends go straight to the session and fail
 * without one.
 */
#include "network/Transport.h"

#include "core/Log.h"
#include "network/Session.h"

#include <random>
#include <thread>
#include <utility>

namespace Zorvik::Network {

namespace {

constexpr std::chrono::milliseconds SHUTDOWN_TIMEOUT{500};
constexpr std::chrono::milliseconds SHUTDOWN_POLL_INTERVAL{1};

// The range starts above UNASSIGNED_GUID because a session ignores a hello or welcome that carries
// it, and the handshake would time out.
Guid randomGuid() {
    std::random_device entropy;
    return std::uniform_int_distribution<Guid>(UNASSIGNED_GUID + 1)(entropy);
}

} // namespace

Transport::Transport() : guid(randomGuid()) {}

Transport::~Transport() = default;

void Transport::setIncomingPassword(std::string_view password) {
    const std::lock_guard lock(mutex);
    incomingPassword = password;
}

bool Transport::host(uint16_t port, uint16_t maxConnections) {
    const ENetAddress address{ENET_HOST_ANY, port};
    const std::lock_guard lock(mutex);
    session = Session::open(&address, maxConnections, guid, incomingPassword, inbox);
    return session || logIssue(true, concat("NetworkPeer: Couldn't listen on port ", uint32_t{port}));
}

bool Transport::connect(const String& hostName, uint16_t port, std::string_view password) {
    // The lookup can block, so it comes before the lock, and a failed one leaves the current
    // session as it was.
    ENetAddress address{ENET_HOST_ANY, port};
    if (enet_address_set_host(&address, hostName.c_str()) != 0)
        return logIssue(true, concat("NetworkPeer: Couldn't find the host \"", hostName, "\""));

    const std::lock_guard lock(mutex);
    session = Session::open(nullptr, 0, guid, password, inbox);
    if (session && session->connect(address))
        return true;
    session.reset();
    return logIssue(true, "NetworkPeer: Couldn't open a socket");
}

void Transport::shutdown() {
    std::unique_lock lock(mutex);
    if (!session)
        return;
    session->closeAll();
    const auto deadline = std::chrono::steady_clock::now() + SHUTDOWN_TIMEOUT;
    while (session->isClosing() && std::chrono::steady_clock::now() < deadline) {
        if (session->service())
            continue;
        lock.unlock();
        std::this_thread::sleep_for(SHUTDOWN_POLL_INTERVAL);
        lock.lock();
    }
    // Receipts still awaited are reported as lost here, so `receive` can have packets to return
    // after the session is gone.
    session->abandonAll();
    session.reset();
}

bool Transport::isActive() const {
    const std::lock_guard lock(mutex);
    return session != nullptr;
}

bool Transport::service() {
    const std::lock_guard lock(mutex);
    // A full backlog stops all servicing, resends and time-outs included, until `receive` empties
    // the inbox. The check comes first, so one round may overshoot the limit.
    return session && inbox.bytes < MAX_BACKLOG && session->service();
}

bool Transport::hasPackets() const {
    const std::lock_guard lock(mutex);
    return !inbox.packets.empty();
}

std::vector<Packet> Transport::receive() {
    const std::lock_guard lock(mutex);
    return std::exchange(inbox, {}).packets;
}

int32_t Transport::send(ByteView data, const Delivery& delivery) {
    if (data.size() > MAX_DATA_SIZE) {
        logError(concat("NetworkPeer: A message can't be larger than ", MAX_DATA_SIZE, " bytes"));
        return -1;
    }
    const std::lock_guard lock(mutex);
    if (!session)
        return -1;
    // Receipts stay positive, which keeps them apart from the -1 of a failure: after 2147483647
    // comes 1, without overflow.
    lastReceipt = lastReceipt % INT32_MAX + 1;
    session->send(data, delivery, lastReceipt);
    return lastReceipt;
}

void Transport::closeConnection(Guid remote, bool notify) {
    const std::lock_guard lock(mutex);
    if (session)
        session->close(remote, notify);
}

String Transport::statistics() const {
    const std::lock_guard lock(mutex);
    return session ? session->statistics() : String();
}

} // namespace Zorvik::Network
