#pragma once

#include "core/zRefBase.h"

namespace Zorvik {

/// What a scene holds of its sound output, whatever the back end.
class SoundContext : public zRefBase {};

} // namespace Zorvik
