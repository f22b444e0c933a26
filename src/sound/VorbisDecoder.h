#pragma once

#include "core/SharedPtr.h"
#include "core/String.h"

#include <vorbis/codec.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace Zorvik {

class Sound;

/// Writes samples from -1 to 1 to every `stride`th place of `out`. What lies beyond is clipped, and NaN is silence.
void toPcm16(std::span<const float> samples, int16_t* out, size_t stride);

/// Collects the samples of a run of Vorbis packets. Every failure logs a warning.
class VorbisDecoder {
public:
    enum class Result {
        Header,
        Audio,
        BadAudio, ///< The packet is lost, but later ones may decode.
        Fatal,
    };

    explicit VorbisDecoder(size_t maxPcmBytes);
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;
    ~VorbisDecoder();

    [[nodiscard]] Result takePacket(ogg_packet& packet);

    /// Hands over the samples collected so far. Empty unless all three headers have been taken.
    [[nodiscard]] SharedPtr<Sound> takeSound(const String& name);

private:
    bool takeHeader(ogg_packet& packet);
    Result decodePacket(ogg_packet& packet);
    bool append(float* const* channels, size_t frames);
    bool reserve(size_t bytes);

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    int headerCount = 0;
    int16_t* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t capacityBytes = 0;
    size_t maxPcmBytes;
};

} // namespace Zorvik
