/*
 * Runs a script's network connection on two threads. `networkLoop` services the transport on a
 * thread of its own and, when packets wait, posts a delivery to the engine's call queue.
 * `deliverAll` later takes the packets on the script thread, where `deliver` passes script
 * messages to `receive` and the rest to `handleState`. `host` and `connect` need an inactive
 * transport; `shutDown` ends the loop, which closes the transport on its way out.
 */
#include "network/ASNetworkPeer.h"

#include "core/Delegate.h"
#include "core/Log.h"
#include "runtime/script/ASEngine.h"

#include <SDL_timer.h>

#include <cstdio>
#include <iterator>

namespace Zorvik {

using namespace Network;

namespace {

constexpr uint32_t POLL_INTERVAL_MS = 10;

/// Scripts rely on one state for every way in which a connection ends, and get none for receipts.
zConnectionState stateFor(PacketID id) {
    // Ids without a case, such as `Data` with a first byte below `FIRST_BYTE`, become
    // `CS_UNKNOWN`, which `handleState` logs and still passes on.
    switch (id) {
    case PacketID::ConnectionRequestAccepted: return CS_CONNECTED;
    case PacketID::ConnectionAttemptFailed: return CS_FAILED;
    case PacketID::NewIncomingConnection: return CS_NEWCONNECTION;
    case PacketID::NoFreeIncomingConnections: return CS_CONNECTIONREFUSED;
    case PacketID::InvalidPassword: return CS_INVALIDPASSWORD;
    case PacketID::AlreadyConnected:
    case PacketID::DisconnectionNotification:
    case PacketID::ConnectionLost: return CS_CLIENTLOST;
    default: return CS_UNKNOWN;
    }
}

} // namespace

// The peer refers to itself weakly, since a strong reference would keep its count from ever
// reaching zero.
ASNetworkPeer::ASNetworkPeer(ASEngine& engine) : callQueue(engine.callQueue), self(this), scriptEngine(&engine) {}

// The loop works through a bare `this`, so the thread has to end before the members are destroyed.
ASNetworkPeer::~ASNetworkPeer() {
    shutDown();
}

bool ASNetworkPeer::host(uint32_t port, uint32_t maxConnections, SharedPtr<Delegate> callback, const String& password) {
    if (!checkInactive("Host"))
        return false;
    if (!password.isEmpty())
        transport.setIncomingPassword(password);
    // The cast drops the high bits, so 65537 becomes port 1. The thread starts only once the
    // transport has opened.
    return transport.host(static_cast<uint16_t>(port), static_cast<uint16_t>(maxConnections)) &&
           startThread("NetworkThread", std::move(callback));
}

bool ASNetworkPeer::connect(const String& hostName, uint32_t port, SharedPtr<Delegate> callback,
                            const String& password) {
    return checkInactive("Connect") && transport.connect(hostName, static_cast<uint16_t>(port), password) &&
           startThread("ClientNetworkThread", std::move(callback));
}

bool ASNetworkPeer::registerMessageClass(asIScriptObject* sample, SharedPtr<Delegate> callback) {
    if (!sample || !callback)
        return logIssue(true, "NetworkPeer::registerMessageClass: The sample and the callback can't be null");
    try {
        // The constructor throws for an invalid type before the table is touched, so a failed call
        // leaves an earlier registration in place.
        std::optional<MessageClass> entry({ASMessage(*sample), std::move(callback)});
        // The sample that is replaced goes last, since its destructor may use this peer.
        messageClasses[entry->sample.getType()].swap(entry);
        return true;
    } catch (const ASMessage::Exception& exception) {
        return logIssue(true, concat("NetworkPeer::registerMessageClass:", exception.what()));
    }
}

int32_t ASNetworkPeer::send(asIScriptObject* message, const ASPeerID* peer, zNetReliability reliability,
                            zNetPriority priority, uint8_t channel, bool broadcast) {
    if (!message) {
        logError("NetworkPeer::send: The message can't be null");
        return -1;
    }
    const Delivery delivery{reliability, priority, channel, peer ? peer->guid : UNASSIGNED_GUID, broadcast};
    try {
        BitStream stream;
        // A `write` that returns false has logged the reason already, so -1 is returned without
        // another message.
        return ASMessage(*message).write(stream) ? transport.send(stream.written(), delivery) : -1;
    } catch (const ASMessage::Exception& exception) {
        logError(concat("NetworkPeer::send:", exception.what()));
        return -1;
    }
}

void ASNetworkPeer::closeConnection(const ASPeerID* peer, bool sendNotification) {
    if (peer)
        transport.closeConnection(peer->guid, sendNotification);
}

void ASNetworkPeer::shutDown() {
    // The flag has to fall before the join, which would otherwise wait for a loop that never ends.
    running = false;
    thread.join();
    stateCallback.reset();
}

void ASNetworkPeer::printStats() const {
    std::fputs(transport.statistics().c_str(), stdout);
    std::fflush(stdout);
}

bool ASNetworkPeer::checkInactive(const char* operation) const {
    if (!transport.isActive())
        return true;
    echo(concat("NetworkPeer: Peer is already active. Call \"shutDown\" first before calling ", operation));
    return false;
}

bool ASNetworkPeer::startThread(const char* name, SharedPtr<Delegate> callback) {
    // Set before the start, because a loop that found it false would end at once.
    running = true;
    const auto body = [this] {
        networkLoop();
        return 0;
    };
    if (!thread.start(body, name)) {
        running = false;
        // No loop runs that could close the transport, which the caller has already opened.
        transport.shutdown();
        return logIssue(true, "NetworkPeer: Couldn't start the network thread");
    }
    // Deliveries run on the script thread, as this does, so none can look for the callback before
    // it is set.
    stateCallback = std::move(callback);
    return true;
}

void ASNetworkPeer::networkLoop() {
    while (running) {
        const bool busy = transport.service();
        // `exchange` gives the old value, so only the pass that finds the flag clear posts.
        // `hasPackets` comes first: a flag set without a post would never be cleared by a
        // delivery.
        if (transport.hasPackets() && !deliveryPosted.exchange(true))
            postDelivery();
        if (!busy)
            SDL_Delay(POLL_INTERVAL_MS);
    }
    transport.shutdown();
    // Posts whatever `deliveryPosted` says: a pending delivery may have taken its packets already,
    // and no later pass will pick up the rest.
    if (transport.hasPackets())
        postDelivery();
}

void ASNetworkPeer::postDelivery() {
    // Copies the weak pointer without locking it. A lock on the network thread could become the
    // last reference, and the destructor would then make the thread join itself.
    callQueue->post([peer = self] { deliverAll(peer); });
}

void ASNetworkPeer::deliverAll(const WeakPtr<ASNetworkPeer>& weakPeer) {
    // This reference keeps the peer alive through the loop, even if a callback drops the script's
    // last one.
    SharedPtr<ASNetworkPeer> peer = weakPeer.lock();
    if (!peer || peer->scriptEngine.expired())
        return;
    for (const Packet& packet : peer->transport.receive()) {
        peer->deliver(packet);
        // A peer that the callback has dropped hears no more.
        if (peer.useCount() == 1)
            return;
    }
    peer->deliveryPosted = false;
}

void ASNetworkPeer::deliver(const Packet& packet) {
    ASPeerID* peer = findPeerID(packet);
    if (packet.id == PacketID::Data && packet.data.front() >= ASMessage::FIRST_BYTE)
        receive(packet.data, peer);
    else
        handleState(packet.id, peer);
}

ASPeerID* ASNetworkPeer::findPeerID(const Packet& packet) {
    if (packet.guid == UNASSIGNED_GUID)
        return nullptr;
    // A new guid gets an empty entry, filled just below; later packets with that guid find the
    // same object.
    SharedPtr<ASPeerID>& peer = peers[packet.guid];
    if (!peer)
        peer = makeShared<ASPeerID>(packet.address, packet.guid);
    return peer.get();
}

void ASNetworkPeer::handleState(PacketID id, ASPeerID* peer) {
    const uint32_t state = stateFor(id);
    if (state == CS_UNKNOWN)
        logError(concat("The state you're looking for is: ", state));
    // The copy keeps the delegate alive during the call, since the callback may call `shutDown`,
    // which resets `stateCallback`.
    if (const SharedPtr<Delegate> callback = stateCallback) {
        constexpr int32_t RECEIPT = 0;
        const Argument arguments[] = {state, peer, RECEIPT};
        callback->invoke(arguments, std::size(arguments));
    }
}

void ASNetworkPeer::receive(ByteView data, ASPeerID* peer) {
    // `deliver` lets through only bytes from 191 to 255, which give types 0 to 64, so the index
    // always fits the table.
    const uint32_t type = data.front() - ASMessage::FIRST_BYTE;
    // A copy, since the message's constructor or the callback may register another class for the type.
    const std::optional<MessageClass> entry = messageClasses[type];
    if (!entry) {
        logWarning(concat("Unknown script message received: Type = ", type, ". Message ignored"));
        return;
    }
    try {
        BitStream stream(data.subspan(1));
        asIScriptObject* message = entry->sample.read(stream);
        const Argument arguments[] = {Argument::byAddress(message), peer};
        entry->callback->invoke(arguments, std::size(arguments));
        // Gives up the one reference that `read` returned, after the callback has had its use of
        // the object.
        message->Release();
    } catch (const ASMessage::Exception& exception) {
        logError(concat("NetworkPeer::receive: ", exception.what(), ". Message type: ", type));
    }
}

} // namespace Zorvik
