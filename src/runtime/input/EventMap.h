#pragma once

#include "core/Event.h"

#include <cstdint>
#include <map>

namespace Zorvik {

/// An event for each key, button or axis, made on first use. Its events never move, as those of a `Map` would:
/// a handler may ask for a new one while another is firing.
using EventMap = std::map<int32_t, Event>;

} // namespace Zorvik
