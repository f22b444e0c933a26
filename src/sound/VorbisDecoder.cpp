/*
 * Turns Vorbis packets into one growing block of interleaved 16-bit samples. `takePacket` counts
 * three headers, the last of which sets up the decoder, and treats the packets after them as
 * audio. Audio goes from `decodePacket` through `append`, which makes room with `reserve` and
 * converts one channel at a time. `takeSound` passes the block on to a `Sound` and leaves the
 * decoder with none, so that later packets start a new one.
 */
#include "sound/VorbisDecoder.h"

#include "core/Log.h"
#include "sound/Sound.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Zorvik {
namespace {

constexpr int HEADER_PACKETS = 3;
constexpr uint16_t PCM_BITS = 16;

static_assert(std::endian::native == std::endian::little, "Samples are stored in host order");

bool warn(const char* text) {
    return logIssue(false, text);
}

// Sample by sample, the conversion would take a third as long as the decoding.
constexpr size_t LANES = 4;
using Floats = float __attribute__((vector_size(LANES * sizeof(float))));
using Integers = int32_t __attribute__((vector_size(LANES * sizeof(int32_t))));

Integers toPcm16(Floats samples) {
    Floats scaled = samples * 32767.0f + 0.5f;
    // NaN would fail the next comparison and come out as 32767, so it has to go before the
    // clipping.
    scaled = scaled == scaled ? scaled : 0.0f; // NOLINT(misc-redundant-expression): false only for NaN
    // Clipping comes before the conversion, because a float outside the integer's range has no
    // defined result there.
    scaled = scaled < 32767.0f ? scaled : 32767.0f;
    scaled = scaled > -32768.0f ? scaled : -32768.0f;
    // Truncation rounds negative values up. Where it did, the comparison yields -1.
    const Integers truncated = __builtin_convertvector(scaled, Integers);
    // A sample of -1 is scaled to -32766.5 and truncated to -32766. That is greater, so -1 is
    // added and the result is -32767.
    return truncated + (__builtin_convertvector(truncated, Floats) > scaled);
}

} // namespace

void toPcm16(std::span<const float> samples, int16_t* out, size_t stride) {
    const auto convert = [&](size_t first, size_t count) {
        Floats group{};
        std::memcpy(&group, &samples[first], count * sizeof(float));
        const Integers converted = toPcm16(group);
#pragma GCC unroll 4
        for (size_t i = 0; i < count; ++i)
            out[(first + i) * stride] = int16_t(converted[i]);
    };
    size_t done = 0;
    for (; done + LANES <= samples.size(); done += LANES)
        convert(done, LANES);
    for (; done < samples.size(); ++done)
        convert(done, 1);
}

VorbisDecoder::VorbisDecoder(size_t maxPcmBytes) : maxPcmBytes(maxPcmBytes) {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
}

VorbisDecoder::~VorbisDecoder() {
    // The first two accept the zeroed state that they have when the headers were never complete.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    // `dsp` refers to `info`, which is therefore cleared after it.
    vorbis_info_clear(&info);
    std::free(pcm);
}

VorbisDecoder::Result VorbisDecoder::takePacket(ogg_packet& packet) {
    if (headerCount == HEADER_PACKETS)
        return decodePacket(packet);
    return takeHeader(packet) ? Result::Header : Result::Fatal;
}

SharedPtr<Sound> VorbisDecoder::takeSound(const String& name) {
    if (headerCount < HEADER_PACKETS) {
        warn("Invalid format header");
        return nullptr;
    }
    // The capacity runs up to twice the size, and a sound lives long.
    if (void* fitted = pcmBytes ? std::realloc(pcm, pcmBytes) : nullptr)
        pcm = static_cast<int16_t*>(fitted);
    capacityBytes = 0;
    return makeShared<Sound>(name, uint32_t(info.channels), uint32_t(info.rate), PCM_BITS, std::exchange(pcm, nullptr),
                             uint32_t(std::exchange(pcmBytes, 0)));
}

bool VorbisDecoder::takeHeader(ogg_packet& packet) {
    if (headerCount == 0 && vorbis_synthesis_idheader(&packet) != 1)
        return warn("Invalid format header");
    if (vorbis_synthesis_headerin(&info, &comment, &packet) != 0)
        return warn("Failed to initialize header info: vorbis_synthesis_headerin");
    // Setting up needs what all three headers put into `info`. If it fails, the count stays at two
    // and `takeSound` refuses as well.
    if (headerCount + 1 == HEADER_PACKETS) {
        if (vorbis_synthesis_init(&dsp, &info) != 0)
            return warn("Failed to initialize dsp: vorbis_synthesis_init");
        if (vorbis_block_init(&dsp, &block) != 0)
            return warn("Failed to initialize block: vorbis_block_init");
    }
    ++headerCount;
    return true;
}

VorbisDecoder::Result VorbisDecoder::decodePacket(ogg_packet& packet) {
    const auto lost = [](const char* text) {
        warn(text);
        return Result::BadAudio;
    };
    if (vorbis_synthesis(&block, &packet) != 0)
        return lost("Failed to decode block: vorbis_synthesis");
    if (vorbis_synthesis_blockin(&dsp, &block) != 0)
        return lost("Failed to submit block to reassembly layer: vorbis_synthesis_blockin");

    float** channels = nullptr;
    const int frames = vorbis_synthesis_pcmout(&dsp, &channels);
    // The first audio packet gives no frames, since output takes two overlapping blocks. It still
    // counts as `Audio`.
    if (frames > 0 && !append(channels, size_t(frames)))
        return Result::Fatal;
    // `channels` points into the decoder's own memory, so the frames are marked as used only after
    // they were copied.
    if (vorbis_synthesis_read(&dsp, frames) != 0)
        return lost("Failed to inform vorbis decoder of new used samples: vorbis_synthesis_read");
    return Result::Audio;
}

bool VorbisDecoder::append(float* const* channels, size_t frames) {
    const auto channelCount = size_t(info.channels);
    const size_t bytes = frames * channelCount * sizeof(int16_t);
    if (!reserve(pcmBytes + bytes))
        return false;

    int16_t* out = pcm + pcmBytes / sizeof(int16_t);
    // In stereo, the first channel fills places 0, 2, 4 and the second one 1, 3, 5.
    for (size_t channel = 0; channel < channelCount; ++channel)
        toPcm16({channels[channel], frames}, out + channel, channelCount);
    pcmBytes += bytes;
    return true;
}

bool VorbisDecoder::reserve(size_t bytes) {
    if (bytes > maxPcmBytes)
        return warn("Sound is too long to be held in memory");
    if (bytes <= capacityBytes)
        return true;
    // Rounding up to a power of two, as from 5000 to 8192 bytes, keeps the number of reallocations
    // low. On failure the old block stays valid in `pcm` and is freed by the destructor.
    void* grown = std::realloc(pcm, std::bit_ceil(bytes));
    if (!grown)
        return warn("Out of memory while decoding a sound");
    pcm = static_cast<int16_t*>(grown);
    capacityBytes = std::bit_ceil(bytes);
    return true;
}

} // namespace Zorvik
