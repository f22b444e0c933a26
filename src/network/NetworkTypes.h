#pragma once

#include <cstdint>

namespace Zorvik {

/// Every reliable kind arrives in the order of its channel.
enum zNetReliability : int32_t {
    NR_UNRELIABLE,
    NR_UNRELIABLE_SEQUENCED,
    NR_RELIABLE,
    NR_RELIABLE_ORDERED,
    NR_RELIABLE_SEQUENCED,
    NR_UNRELIABLE_ACK,
    NR_RELIABLE_ACK,
    NR_RELIABLE_ORDERED_ACK,
};

/// `NP_IMMEDIATE` leaves at once; the others wait, all alike, for the network thread's next pass.
enum zNetPriority : int32_t { NP_IMMEDIATE, NP_HIGH, NP_MEDIUM, NP_LOW };

/// `CS_CONNECTING`, `CS_ALREADYCONNECTED`, `CS_CONNECTIONLOST` and the two receipts are never reported.
enum zConnectionState : uint32_t {
    CS_UNKNOWN,
    CS_CONNECTING,
    CS_CONNECTED,
    CS_ALREADYCONNECTED,
    CS_NEWCONNECTION,
    CS_CONNECTIONREFUSED,
    CS_CONNECTIONLOST,
    CS_FAILED,
    CS_CLIENTLOST,
    CS_ACKRECEIPT,
    CS_LOSSRECEIPT,
    CS_INVALIDPASSWORD,
};

namespace Network {

/// A system's identity, which outlasts its connections. Whoever knows one can pose as its owner, so never show it.
using Guid = uint64_t;
constexpr Guid UNASSIGNED_GUID = 0;

struct SystemAddress {
    /// IPv4, in network byte order.
    uint32_t host = 0;
    uint16_t port = 0;
};

} // namespace Network

} // namespace Zorvik
