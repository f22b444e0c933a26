#pragma once

#include "core/zRefBase.h"

#include <cstdint>

namespace Zorvik {

class OpenALDevice;
class Sound;

/// A back end's copy of a sound's samples.
class SoundBuffer : public zRefBase {};

/// A buffer belongs to a device, and all contexts of that device can play it. One of them must be current while the
/// buffer is made, filled and destroyed, which is why only contexts own buffers.
class OpenALBuffer final : public SoundBuffer {
public:
    explicit OpenALBuffer(const OpenALDevice& device);
    OpenALBuffer(const OpenALBuffer&) = delete;
    OpenALBuffer& operator=(const OpenALBuffer&) = delete;
    ~OpenALBuffer() override;

    /// False for a format that can't be played.
    bool upload(const Sound& sound);

    [[nodiscard]] uint32_t getName() const { return name; }
    [[nodiscard]] bool belongsTo(const OpenALDevice& other) const { return &device == &other; }

private:
    const OpenALDevice& device;
    uint32_t name = 0;
};

} // namespace Zorvik
