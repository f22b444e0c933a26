#pragma once

#include "network/BitStream.h"

namespace Zorvik::Network {

/// Whether a datagram would have ENet set aside memory that escapes its limit on waiting data, which counts payload
/// only: for a packet without any, or to track far more fragments than a packet of its size can have.
/// A `Transport` sends neither.
[[nodiscard]] bool isWastefulDatagram(ByteView datagram);

} // namespace Zorvik::Network
