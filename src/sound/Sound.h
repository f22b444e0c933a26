#pragma once

#include "core/Array.h"
#include "core/Blob.h"
#include "core/SharedPtr.h"

#include <cstdint>

namespace Zorvik {

class OpenALBuffer;

/// A whole sound as PCM, interleaved frame by frame. 8-bit samples are unsigned, 16-bit ones signed little-endian.
/// Any format can be held, but only mono and stereo of those two depths can be played.
class Sound : public Blob {
public:
    /// Takes over `samples`, which must come from `malloc`. `size` is in bytes.
    Sound(const String& name, uint32_t channels, uint32_t frequency, uint16_t bits, void* samples, uint32_t size)
        : Blob(name, samples, size, ResourceType::Sound), channels(channels), frequency(frequency), bits(bits) {}

    const uint32_t channels;
    const uint32_t frequency; ///< In frames per second.
    const uint16_t bits;

private:
    friend class OpenALContext;

    /// One copy for each device that has played this sound. The contexts that played it own them.
    Array<WeakPtr<OpenALBuffer>> buffers;
};

} // namespace Zorvik
