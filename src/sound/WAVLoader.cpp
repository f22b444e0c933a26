/*
 * Reads a wave file front to back in the order RIFF, format, data, and gives up at the first thing
 * that doesn't fit. A failed step logs one warning and makes `load` return null. The samples go
 * unchanged into a malloc'ed block that the `Sound` takes over, together with the channels, rate
 * and depth that the file states.
 */
#include "sound/WAVLoader.h"

#include "core/BinaryReader.h"
#include "core/Log.h"
#include "sound/Sound.h"

#include <cstdlib>
#include <istream>
#include <string_view>

namespace Zorvik {
namespace {

constexpr uint16_t FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

/// The tag is judged only once its size has been read too, so a cut file is reported as cut.
bool readChunkHeader(BinaryReader& reader, std::string_view wantedTag, uint32_t& size) {
    char tag[4] = {};
    return reader.read(tag, sizeof tag) && reader.readU32(&size) && std::string_view(tag, sizeof tag) == wantedTag;
}

// An error in the reader means that the bytes couldn't be read, and none means that they were read
// but didn't fit.
bool warn(const BinaryReader& reader, const char* ifInvalid, const char* ifUnreadable) {
    return logIssue(false, reader.hasError() ? ifUnreadable + reader.getErrorText() : String(ifInvalid));
}

bool readRiffHeader(BinaryReader& reader) {
    uint32_t size = 0;
    char form[4] = {};
    if (!readChunkHeader(reader, "RIFF", size) || !reader.read(form, sizeof form))
        return warn(reader, "Invalid RIFF header", "Error reading RIFF header: ");
    return std::string_view(form, sizeof form) == "WAVE" || logIssue(false, "RIFF, but not WAVE");
}

bool readFormat(BinaryReader& reader, WaveFormat& format) {
    // Sixteen bytes are taken whatever the chunk's size says. What a longer chunk adds is then
    // read in place of the `data` header.
    uint32_t size = 0;
    const bool complete = readChunkHeader(reader, "fmt ", size) && reader.readU16(&format.formatTag) &&
                          reader.readU16(&format.channels) && reader.readU32(&format.sampleRate) &&
                          reader.readU32(&format.byteRate) && reader.readU16(&format.blockAlign) &&
                          reader.readU16(&format.bits);
    if (!complete)
        return warn(reader, "Invalid format header", "Error reading format header: ");
    return format.formatTag == FORMAT_PCM || logIssue(false, "WAVE, but not PCM. This parser only supports PCM");
}

/// Whether `size` more bytes can be read. If not, the reader is left with the error of a read past the end.
bool hasBytesLeft(BinaryReader& reader, uint32_t size) {
    std::istream& stream = reader.getStream();
    const std::streampos position = stream.tellg();
    if (stream.seekg(0, std::ios::end).tellg() - position >= size)
        return bool(stream.seekg(position));
    char beyondEnd = 0;
    return reader.read(&beyondEnd, 1);
}

} // namespace

SharedPtr<Resource> WAVLoader::load(std::istream& stream, const String& name) {
    BinaryReader reader(stream);
    WaveFormat format;
    if (!readRiffHeader(reader) || !readFormat(reader, format))
        return nullptr;

    uint32_t size = 0;
    // The size comes from the file, so it is compared with what is left before that much memory is
    // asked for.
    if (readChunkHeader(reader, "data", size) && hasBytesLeft(reader, size)) {
        void* samples = std::malloc(size);
        // An empty sound is valid, and `malloc(0)` may return null, so null counts as a failure
        // only for larger sizes.
        if (size == 0 || (samples && reader.read(samples, size)))
            return makeShared<Sound>(name, format.channels, format.sampleRate, format.bits, samples, size);
        std::free(samples);
    }
    warn(reader, "Invalid data", "Error reading wave data: ");
    return nullptr;
}

} // namespace Zorvik
