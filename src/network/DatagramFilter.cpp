/*
 * Walks through the ENet commands of a raw datagram before ENet acts on them, looking at sizes and
 * fragment counts only. Each step copies one command out, judges it, and moves on by its fixed
 * size plus its payload, until a command is wasteful or unknown or the bytes run out.
 */
#include "network/DatagramFilter.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace Zorvik::Network {

namespace {

/// Well below what fits into the smallest datagram that ENet agrees to.
constexpr uint32_t MIN_FRAGMENT_SIZE = ENET_PROTOCOL_MINIMUM_MTU / 2;

/// The structure at the start of `bytes`, with zeros for what is missing.
template <class T>
T peek(ByteView bytes) {
    // Copied rather than cast, because a command can start at any offset, aligned or not, and may
    // be cut short by the end of the datagram.
    T value;
    std::memset(&value, 0, sizeof value);
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
    return value;
}

uint8_t numberOf(const ENetProtocol& command) {
    // The command byte also carries flags in its high bits, which the mask removes.
    return command.header.command & ENET_PROTOCOL_COMMAND_MASK;
}

bool isFragment(const ENetProtocol& command) {
    return numberOf(command) == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT ||
           numberOf(command) == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT;
}

bool hasTooManyFragments(const ENetProtocolSendFragment& fragment) {
    // ENet's minimum MTU of 576 gives 288 bytes here, so a total of 1000 allows 1000 / 288 + 1 = 4
    // fragments, and a fifth is too many.
    const uint32_t mostFragments = ENET_NET_TO_HOST_32(fragment.totalLength) / MIN_FRAGMENT_SIZE + 1;
    return ENET_NET_TO_HOST_32(fragment.fragmentCount) > mostFragments;
}

/// Nothing for a command that carries no packet.
std::optional<uint16_t> payloadSize(const ENetProtocol& command) {
    if (isFragment(command))
        return ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
    switch (numberOf(command)) {
    case ENET_PROTOCOL_COMMAND_SEND_RELIABLE: return ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE: return ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
    case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED: return ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
    default: return std::nullopt;
    }
}

} // namespace

bool isWastefulDatagram(ByteView datagram) {
    // The peer ID field carries the header flags in its upper bits; without the sent-time flag,
    // the first command starts where `sentTime` would be.
    const uint16_t flags = ENET_NET_TO_HOST_16(peek<ENetProtocolHeader>(datagram).peerID);
    size_t offset = flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? sizeof(ENetProtocolHeader)
                                                                : offsetof(ENetProtocolHeader, sentTime);
    while (offset < datagram.size()) {
        const auto command = peek<ENetProtocol>(datagram.subspan(offset));
        // ENet too stops reading at a command that it doesn't know.
        if (numberOf(command) == ENET_PROTOCOL_COMMAND_NONE || numberOf(command) >= ENET_PROTOCOL_COMMAND_COUNT)
            return false;
        const std::optional<uint16_t> payload = payloadSize(command);
        // An empty optional doesn't equal 0, so commands that carry no packet, such as a ping,
        // pass.
        if (payload == 0 || (isFragment(command) && hasTooManyFragments(command.sendFragment)))
            return true;
        // Known commands have a size above zero, so the walk always advances; a payload length
        // beyond the end just ends it.
        offset += enet_protocol_command_size(numberOf(command)) + payload.value_or(0);
    }
    return false;
}

} // namespace Zorvik::Network
