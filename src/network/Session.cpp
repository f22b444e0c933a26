#include "network/Session.h"

#include "network/DatagramFilter.h"

#include <enet/time.h>

#include <algorithm>

namespace Zorvik::Network {

namespace {

using namespace std::chrono_literals;

constexpr auto CONNECT_TIMEOUT = 6s;
constexpr auto HELLO_TIMEOUT = 5s;
constexpr auto ACK_TIMEOUT = 1s;

constexpr auto GIVE_UP_MS = static_cast<uint32_t>(Transport::GIVE_UP_TIME.count());
constexpr auto MAX_RESEND_INTERVAL_MS = static_cast<uint32_t>(Transport::MAX_RESEND_INTERVAL.count());
/// ENet's own time-outs reset a connection without a word to the other end, so they stay behind ours. They only act
/// when the transport isn't serviced for that long.
constexpr uint32_t ENET_TIMEOUT_MS = 2 * GIVE_UP_MS;
/// Copies of the disconnect of a connection given up, each in a datagram of its own, as it is never repeated.
constexpr int FAREWELL_COPIES = 3;

constexpr size_t CHANNEL_COUNT = ENET_PROTOCOL_MAXIMUM_CHANNEL_COUNT;
/// ENet ignores a request for which it has no slot, so it takes some more to tell anybody that the host is full.
constexpr size_t SPARE_SLOTS = 32;
/// In bytes, what ENet may hold for a system that hasn't proved the password.
constexpr size_t MAX_STRANGER_DATA = size_t{64} << 10;

constexpr uint32_t GUID_BITS = 64;
constexpr uint32_t RECEIPT_BITS = 32;
constexpr size_t MAX_DATA_HEADER_SIZE = 1 + RECEIPT_BITS / 8;

// Without the fragment flag, ENet sends a packet reliably as soon as it needs more than one datagram.
constexpr uint32_t SEQUENCED = ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
constexpr uint32_t UNSEQUENCED = ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT | ENET_PACKET_FLAG_UNSEQUENCED;
constexpr uint32_t RELIABLE = ENET_PACKET_FLAG_RELIABLE;

uint32_t flagsFor(zNetReliability reliability) {
    switch (reliability) {
    case NR_UNRELIABLE:
    case NR_UNRELIABLE_ACK: return UNSEQUENCED;
    case NR_UNRELIABLE_SEQUENCED: return SEQUENCED;
    default: return RELIABLE;
    }
}

/// The frame's byte, the low `bits` of `number`, and the data. Null when memory has run out.
ENetPacket* makePacket(auto frame, uint32_t flags, uint64_t number = 0, uint32_t bits = 0, ByteView data = {}) {
    ENetPacket* packet = enet_packet_create(nullptr, 1 + bits / 8 + data.size(), flags);
    if (!packet)
        return nullptr;
    uint8_t* end = packet->data;
    *end++ = static_cast<uint8_t>(frame);
    for (; bits > 0; bits -= 8)
        *end++ = static_cast<uint8_t>(number >> (bits - 8));
    std::copy(data.begin(), data.end(), end);
    return packet;
}

void sendPacket(ENetPeer* peer, ENetPacket* packet, uint8_t channel = 0) {
    if (packet && enet_peer_send(peer, channel, packet) < 0)
        enet_packet_destroy(packet);
}

PacketID refusalFor(uint32_t reason) {
    for (const PacketID refusal :
         {PacketID::AlreadyConnected, PacketID::NoFreeIncomingConnections, PacketID::InvalidPassword}) {
        if (reason == static_cast<uint32_t>(refusal))
            return refusal;
    }
    return PacketID::ConnectionAttemptFailed;
}

int interceptDatagram(ENetHost* host, ENetEvent*) {
    return isWastefulDatagram({host->receivedData, host->receivedDataLength}) ? 1 : 0;
}

/// ENet resets these whenever it resets a peer.
void setTimeouts(ENetPeer& peer) {
    enet_peer_timeout(&peer, 0, ENET_TIMEOUT_MS, ENET_TIMEOUT_MS);
}

/// Tells the other end without waiting for an answer, as `enet_peer_disconnect_now` does once.
void sendFarewell(ENetPeer& peer, uint32_t reason) {
    if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE)
        return;
    // What still waits to be sent would travel ahead of the disconnect, and the window may hold it back.
    enet_peer_reset_queues(&peer);
    ENetProtocol command{};
    command.header.command =
        uint8_t{ENET_PROTOCOL_COMMAND_DISCONNECT} | uint8_t{ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED};
    command.header.channelID = 0xFF;
    command.disconnect.data = ENET_HOST_TO_NET_32(reason);
    for (int copy = 0; copy < FAREWELL_COPIES; ++copy) {
        enet_peer_queue_outgoing_command(&peer, &command, nullptr, 0, 0);
        enet_host_flush(peer.host);
    }
}

} // namespace

std::unique_ptr<Transport::Session> Transport::Session::open(const ENetAddress* address, size_t maxIncoming, Guid guid,
                                                             std::string_view password, Inbox& inbox) {
    static const bool initialized = enet_initialize() == 0 && PasswordKey::initialize();
    maxIncoming = std::min(maxIncoming, ENET_PROTOCOL_MAXIMUM_PEER_ID - SPARE_SLOTS);
    const size_t slots = address ? maxIncoming + SPARE_SLOTS : 1;
    ENetHost* host = initialized ? enet_host_create(address, slots, CHANNEL_COUNT, 0, 0) : nullptr;
    return std::unique_ptr<Session>(host ? new Session(*host, maxIncoming, guid, password, inbox) : nullptr);
}

Transport::Session::Session(ENetHost& host, size_t maxIncoming, Guid guid, std::string_view password, Inbox& inbox)
    : host(host), maxIncoming(maxIncoming), guid(guid), key(password), inbox(inbox), links(host.peerCount) {
    host.maximumPacketSize = MAX_DATA_HEADER_SIZE + MAX_DATA_SIZE;
    host.intercept = interceptDatagram;
    for (size_t slot = 0; slot < links.size(); ++slot) {
        links[slot].session = this;
        links[slot].peer = &host.peers[slot];
        setTimeouts(host.peers[slot]);
    }
}

Transport::Session::~Session() {
    enet_host_destroy(&host);
}

bool Transport::Session::connect(const ENetAddress& address) {
    const ENetPeer* peer = enet_host_connect(&host, &address, CHANNEL_COUNT, 0);
    if (!peer)
        return false;
    Link& link = linkOf(*peer);
    link.stage = Stage::AwaitingChallenge;
    link.deadline = Clock::now() + CONNECT_TIMEOUT;
    return true;
}

bool Transport::Session::service() {
    const uint32_t datagramsBefore = host.totalReceivedPackets;
    ENetEvent event;
    // An error is about one datagram, such as an oversize one. Those behind it are still to be read.
    const int outcome = enet_host_service(&host, &event, 0);
    if (outcome > 0)
        handle(event);
    while (enet_host_check_events(&host, &event) > 0)
        handle(event);

    const Clock::time_point now = Clock::now();
    for (Link& link : links) {
        if (link.stage != Stage::Free)
            watchResends(link);
        supervise(link, now);
    }
    return outcome != 0 || host.totalReceivedPackets != datagramsBefore;
}

void Transport::Session::handle(const ENetEvent& event) {
    Link& link = linkOf(*event.peer);
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: onConnect(link); break;
    case ENET_EVENT_TYPE_DISCONNECT: onDisconnect(link, event.data); break;
    case ENET_EVENT_TYPE_RECEIVE:
        onFrame(link, {event.packet->data, event.packet->dataLength});
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_NONE: break;
    }
}

void Transport::Session::onConnect(Link& link) {
    // ENet may have reset the slot and given it to this connection within one service, unseen by `supervise`.
    setTimeouts(*link.peer);
    // Left to itself, the throttle throws unreliable packets away whenever the round trip grows a little.
    enet_peer_throttle_configure(link.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION,
                                 0);
    if (link.stage == Stage::AwaitingChallenge) {
        sendPacket(link.peer, makePacket(Frame::Hello, RELIABLE, guid, GUID_BITS));
        return;
    }
    link.stage = Stage::AwaitingHello;
    link.deadline = Clock::now() + HELLO_TIMEOUT;
}

void Transport::Session::onDisconnect(Link& link, uint32_t reason) {
    const bool closed = reason == static_cast<uint32_t>(PacketID::DisconnectionNotification);
    if (isJoining(link))
        report(link, refusalFor(reason));
    else if (link.stage == Stage::Connected)
        report(link, closed ? PacketID::DisconnectionNotification : PacketID::ConnectionLost);
    drop(link);
}

void Transport::Session::onFrame(Link& link, ByteView bytes) {
    if (bytes.empty())
        return;
    const auto frame = static_cast<Frame>(bytes.front());
    BitStream body(bytes.subspan(1));

    // Whatever overtakes a client's Ready says as much.
    if (link.stage == Stage::AwaitingReady)
        establish(link, PacketID::NewIncomingConnection);

    if (link.stage == Stage::Connected)
        onTraffic(link, frame, body);
    else if (link.stage == Stage::AwaitingHello && frame == Frame::Hello)
        onHello(link, body);
    else if (link.stage == Stage::AwaitingChallenge && frame == Frame::Challenge)
        onChallenge(link, body);
    else if (link.stage == Stage::AwaitingAnswer && frame == Frame::Answer)
        onAnswer(link, body);
    else if (link.stage == Stage::AwaitingWelcome && frame == Frame::Welcome)
        onWelcome(link, body);
}

void Transport::Session::onHello(Link& link, BitStream& body) {
    Guid remote = UNASSIGNED_GUID;
    if (!body.readBits(remote, GUID_BITS) || remote == UNASSIGNED_GUID)
        return;
    // The deadline stays: a stranger has as long for the whole of its login as it had for the hello.
    link.claimed = remote;
    link.challenge = PasswordKey::makeChallenge();
    link.stage = Stage::AwaitingAnswer;
    sendPacket(link.peer, makePacket(Frame::Challenge, RELIABLE, 0, 0, link.challenge));
}

void Transport::Session::onChallenge(Link& link, const BitStream& body) {
    const ByteView bytes = body.remainingBytes();
    if (bytes.size() != PasswordKey::CHALLENGE_SIZE)
        return;
    PasswordKey::Challenge challenge;
    std::copy(bytes.begin(), bytes.end(), challenge.begin());
    link.stage = Stage::AwaitingWelcome;
    sendPacket(link.peer, makePacket(Frame::Answer, RELIABLE, 0, 0, key.prove(challenge, guid)));
}

void Transport::Session::onAnswer(Link& link, const BitStream& body) {
    // One answer to each challenge: after a wrong one the link only closes.
    if (!key.verify(body.remainingBytes(), link.challenge, link.claimed))
        return beginClosing(link, PacketID::InvalidPassword);
    if (admitted.contains(link.claimed))
        return beginClosing(link, PacketID::AlreadyConnected);
    if (admitted.size() >= maxIncoming)
        return beginClosing(link, PacketID::NoFreeIncomingConnections);
    admit(link, link.claimed);
    link.stage = Stage::AwaitingReady;
    link.deadline = Clock::now() + HELLO_TIMEOUT;
    sendPacket(link.peer, makePacket(Frame::Welcome, RELIABLE, guid, GUID_BITS));
}

void Transport::Session::onWelcome(Link& link, BitStream& body) {
    Guid remote = UNASSIGNED_GUID;
    if (!body.readBits(remote, GUID_BITS) || remote == UNASSIGNED_GUID)
        return;
    admit(link, remote);
    sendPacket(link.peer, makePacket(Frame::Ready, RELIABLE));
    establish(link, PacketID::ConnectionRequestAccepted);
}

void Transport::Session::onTraffic(Link& link, Frame frame, BitStream& body) {
    uint64_t receipt = 0;
    if ((frame == Frame::DataToAck || frame == Frame::Ack) && !body.readBits(receipt, RECEIPT_BITS))
        return;

    if (frame == Frame::DataToAck)
        sendPacket(link.peer, makePacket(Frame::Ack, UNSEQUENCED, receipt, RECEIPT_BITS));
    if ((frame == Frame::Data || frame == Frame::DataToAck) && !body.remainingBytes().empty())
        report(link, PacketID::Data, body.remainingBytes());
    if (frame == Frame::Ack && link.awaitedAcks.erase(static_cast<int32_t>(receipt)) > 0)
        report(link, PacketID::ReceiptAcked);
}

void Transport::Session::supervise(Link& link, Clock::time_point now) {
    // ENet has no event for a request that is only half through, nor for its end.
    const bool slotInUse = link.peer->state != ENET_PEER_STATE_DISCONNECTED;
    if (link.stage == Stage::Free) {
        if (slotInUse) {
            setTimeouts(*link.peer);
            link.stage = Stage::AwaitingHello;
            link.deadline = now + HELLO_TIMEOUT;
        }
        return;
    }

    const bool hoards = link.guid == UNASSIGNED_GUID && link.peer->totalWaitingData > MAX_STRANGER_DATA;
    if (!slotInUse || hoards || now >= link.deadline)
        return onDisconnect(link, 0);
    if (hasOverdueMessage(link)) {
        reviewResends(link);
        if (hasOverdueMessage(link))
            return giveUp(link);
    }
    giveUpAcks(link, now);
}

void Transport::Session::watchResends(Link& link) {
    // ENet counts a command as lost each time its timer runs out, and now and then starts both counts afresh.
    // What was resent and has been acknowledged since is forgotten within a resend interval, as a command that still
    // waits runs out of time at least that often.
    const ENetPeer& peer = *link.peer;
    const bool due =
        !link.resent.empty() && ENET_TIME_DIFFERENCE(host.serviceTime, link.lastReview) >= MAX_RESEND_INTERVAL_MS;
    if (!due && peer.packetsLost == link.seenLost && peer.packetsSent >= link.seenSent)
        return;
    link.seenLost = peer.packetsLost;
    link.seenSent = peer.packetsSent;
    reviewResends(link);
}

void Transport::Session::reviewResends(Link& link) {
    // ENet doubles the timer of a command each time it runs out, without end: after a few losses in a row under
    // steady loss it would wait longer than the connection lasts, and then give it up.
    ENetPeer& peer = *link.peer;
    const uint32_t firstTimer = peer.roundTripTime + 4 * peer.roundTripTimeVariance;
    const uint32_t maxTimer = std::max(MAX_RESEND_INTERVAL_MS, firstTimer);
    previousResent.swap(link.resent);
    link.resent.clear();
    // A command that has run out of time waits at the front of those to send, and goes back to those sent when it is
    // sent again. Those to send may be many more, and none behind the first that was never sent has been.
    for (ENetList* list : {&peer.sentReliableCommands, &peer.outgoingCommands}) {
        const bool toSend = list == &peer.outgoingCommands;
        for (ENetListIterator node = enet_list_begin(list); node != enet_list_end(list); node = enet_list_next(node)) {
            auto& command = *reinterpret_cast<ENetOutgoingCommand*>(node);
            if (toSend && command.sendAttempts == 0)
                break;
            if (!toSend && command.sendAttempts == 1)
                continue;
            command.roundTripTimeout = std::min(command.roundTripTimeout, maxTimer);
            Resent entry{uint32_t{command.command.header.channelID} << 16 | command.reliableSequenceNumber,
                         host.serviceTime - std::min(firstTimer, maxTimer), command.sentTime, command.sendAttempts};
            const auto seen = std::lower_bound(previousResent.begin(), previousResent.end(), entry);
            if (seen != previousResent.end() && entry.isLaterLookAt(*seen))
                entry.firstSent = seen->firstSent;
            link.resent.push_back(entry);
        }
    }
    std::sort(link.resent.begin(), link.resent.end());
    link.lastReview = host.serviceTime;
    link.oldestResent = host.serviceTime;
    for (const Resent& entry : link.resent) {
        if (ENET_TIME_LESS(entry.firstSent, link.oldestResent))
            link.oldestResent = entry.firstSent;
    }
    // ENet waits for the first of those sent, by the timer that it had when it was sent.
    if (!enet_list_empty(&peer.sentReliableCommands)) {
        const auto& first = *reinterpret_cast<const ENetOutgoingCommand*>(enet_list_front(&peer.sentReliableCommands));
        peer.nextTimeout = first.sentTime + first.roundTripTimeout;
    }
}

bool Transport::Session::hasOverdueMessage(const Link& link) const {
    return !link.resent.empty() && ENET_TIME_DIFFERENCE(host.serviceTime, link.oldestResent) >= GIVE_UP_MS;
}

void Transport::Session::giveUp(Link& link) {
    sendFarewell(*link.peer, static_cast<uint32_t>(PacketID::ConnectionLost));
    onDisconnect(link, 0);
}

void Transport::Session::send(ByteView data, const Delivery& delivery, int32_t receipt) {
    if (delivery.broadcast) {
        for (const auto& [remote, link] : admitted) {
            if (remote != delivery.target)
                sendData(*link, data, delivery, receipt);
        }
    } else if (const auto found = admitted.find(delivery.target); found != admitted.end()) {
        sendData(*found->second, data, delivery, receipt);
    }
    if (delivery.priority == NP_IMMEDIATE)
        enet_host_flush(&host);
}

void Transport::Session::sendData(Link& link, ByteView data, const Delivery& delivery, int32_t receipt) {
    if (link.stage != Stage::Connected)
        return;
    const uint32_t flags = flagsFor(delivery.reliability);
    const uint8_t channel = std::min<uint8_t>(delivery.channel, CHANNEL_COUNT - 1);
    if (delivery.reliability == NR_UNRELIABLE_ACK) {
        link.awaitedAcks[receipt] = Clock::now() + ACK_TIMEOUT + 2ms * link.peer->roundTripTime;
        return sendPacket(link.peer, makePacket(Frame::DataToAck, flags, receipt, RECEIPT_BITS, data), channel);
    }

    ENetPacket* packet = makePacket(Frame::Data, flags, 0, 0, data);
    if (packet && (delivery.reliability == NR_RELIABLE_ACK || delivery.reliability == NR_RELIABLE_ORDERED_ACK)) {
        packet->userData = &link;
        packet->freeCallback = onReceiptPacketFreed;
    }
    sendPacket(link.peer, packet, channel);
}

void Transport::Session::onReceiptPacketFreed(ENetPacket* packet) {
    const Link& link = *static_cast<const Link*>(packet->userData);
    link.session->report(link, packet->flags & ENET_PACKET_FLAG_SENT ? PacketID::ReceiptAcked : PacketID::ReceiptLoss);
}

void Transport::Session::giveUpAcks(Link& link, Clock::time_point dueBy) {
    while (!link.awaitedAcks.empty() && link.awaitedAcks.begin()->second <= dueBy) {
        link.awaitedAcks.erase(link.awaitedAcks.begin());
        report(link, PacketID::ReceiptLoss);
    }
}

void Transport::Session::close(Guid remote, bool notify) {
    const auto found = admitted.find(remote);
    if (found == admitted.end())
        return;
    if (notify)
        beginClosing(*found->second, PacketID::DisconnectionNotification);
    else
        drop(*found->second);
}

void Transport::Session::closeAll() {
    maxIncoming = 0;
    for (Link& link : links) {
        if (isAdmitted(link))
            beginClosing(link, PacketID::DisconnectionNotification);
        else if (link.stage != Stage::Closing)
            abandon(link);
    }
}

bool Transport::Session::isClosing() const {
    return std::any_of(links.begin(), links.end(), [](const Link& link) { return link.stage == Stage::Closing; });
}

void Transport::Session::abandonAll() {
    for (Link& link : links)
        abandon(link);
}

String Transport::Session::statistics() const {
    String text;
    for (const Link& link : links) {
        if (link.stage != Stage::Connected)
            continue;
        const ENetPeer& peer = *link.peer;
        char address[INET_ADDRSTRLEN] = "";
        enet_address_get_host_ip(&peer.address, address, sizeof address);
        const double lossPercent = 100.0 * peer.packetLoss / double{ENET_PEER_PACKET_LOSS_SCALE};
        text += concat("Connection to ", address, ":", uint32_t{peer.address.port}, "\n");
        text += concat("  Round trip: ", peer.roundTripTime, " ms, give or take ", peer.roundTripTimeVariance, "\n");
        text += concat("  Packet loss: ", lossPercent, "%\n");
        text += concat("  Bytes not yet acknowledged: ", peer.reliableDataInTransit, "\n");
    }
    return text;
}

void Transport::Session::admit(Link& link, Guid remote) {
    link.guid = remote;
    admitted[remote] = &link;
}

void Transport::Session::establish(Link& link, PacketID announcement) {
    link.stage = Stage::Connected;
    link.deadline = Clock::time_point::max();
    report(link, announcement);
}

void Transport::Session::beginClosing(Link& link, PacketID reason) {
    if (isAdmitted(link))
        admitted.erase(link.guid);
    link.stage = Stage::Closing;
    // ENet's other ways to disconnect throw away the reliable data that is still under way.
    enet_peer_disconnect_later(link.peer, static_cast<uint32_t>(reason));
}

void Transport::Session::abandon(Link& link) {
    enet_peer_disconnect_now(link.peer, static_cast<uint32_t>(PacketID::DisconnectionNotification));
    drop(link);
}

void Transport::Session::drop(Link& link) {
    // Both of these report lost receipts, which need the link as it is.
    enet_peer_reset(link.peer);
    setTimeouts(*link.peer);
    giveUpAcks(link, Clock::time_point::max());
    link.resent.clear();
    link.seenLost = 0;
    link.seenSent = 0;

    if (isAdmitted(link))
        admitted.erase(link.guid);
    link.stage = Stage::Free;
    link.guid = UNASSIGNED_GUID;
    link.claimed = UNASSIGNED_GUID;
}

void Transport::Session::report(const Link& link, PacketID id, ByteView data) {
    const ENetAddress& address = link.peer->address;
    inbox.packets.push_back({id, link.guid, {address.host, address.port}, {data.begin(), data.end()}});
    inbox.bytes += sizeof(Packet) + data.size();
}

} // namespace Zorvik::Network
