#include "sound/OGGLoader.h"

#include "core/Log.h"
#include "sound/Sound.h"
#include "sound/VorbisDecoder.h"

#include <ogg/ogg.h>

#include <istream>
#include <map>

namespace Zorvik {
namespace {

constexpr long READ_BYTES = 4096;

/// One logical stream of a file.
struct OggStream {
    explicit OggStream(int serial) { ogg_stream_init(&state, serial); }
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;
    ~OggStream() { ogg_stream_clear(&state); }

    ogg_stream_state state{};
};

/// Splits a file into pages, and sorts them into their logical streams.
class OggReader {
public:
    explicit OggReader(std::istream& input) : input(input) {}
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;
    ~OggReader() { ogg_sync_clear(&sync); }

    bool open() { return ogg_sync_init(&sync) == 0 || logIssue(false, "Couldn't initialize: ogg_sync_state"); }

    /// Reads one more page and returns the stream that took it, or null at the end. Pages of no stream are skipped.
    ogg_stream_state* nextPage() {
        for (ogg_page page; readPage(page);) {
            const int serial = ogg_page_serialno(&page);
            if (ogg_page_bos(&page)) {
                streams.erase(serial);
                streams.try_emplace(serial, serial);
            }
            const auto stream = streams.find(serial);
            if (stream != streams.end() && ogg_stream_pagein(&stream->second.state, &page) == 0)
                return &stream->second.state;
        }
        return nullptr;
    }

private:
    bool readPage(ogg_page& page) {
        // A negative answer says that garbage was skipped: whole pages may still be waiting behind it.
        for (int found; (found = ogg_sync_pageout(&sync, &page)) != 1;)
            if (found == 0 && !readMore())
                return false;
        return true;
    }

    bool readMore() {
        char* buffer = ogg_sync_buffer(&sync, READ_BYTES);
        if (!buffer)
            return logIssue(false, "Couldn't create buffer: ogg_sync_buffer");
        const std::streamsize count = input.read(buffer, READ_BYTES).gcount();
        if (count == 0)
            return false;
        return ogg_sync_wrote(&sync, count) == 0 || logIssue(false, "Failed to write buffer: ogg_sync_wrote");
    }

    std::istream& input;
    ogg_sync_state sync{};
    std::map<int, OggStream> streams;
};

/// Decodes the packets that are waiting in `stream`, up to a gap or a bad one. False when the load has to end.
/// `intact` follows the latest packet: a file survives a bad page only if a good one comes after it.
bool decodePage(ogg_stream_state& stream, VorbisDecoder& decoder, bool& intact) {
    ogg_packet packet;
    int found = 0;
    while ((found = ogg_stream_packetout(&stream, &packet)) == 1) {
        switch (decoder.takePacket(packet)) {
        case VorbisDecoder::Result::Header: break;
        case VorbisDecoder::Result::Audio: intact = true; break;
        case VorbisDecoder::Result::BadAudio: intact = false; return true;
        case VorbisDecoder::Result::Fatal: return false;
        }
    }
    if (found == 0)
        intact = true;
    return true;
}

} // namespace

SharedPtr<Resource> OGGLoader::load(std::istream& stream, const String& name) {
    OggReader reader(stream);
    if (!reader.open())
        return nullptr;

    VorbisDecoder decoder(maxPcmBytes);
    bool intact = false;
    while (ogg_stream_state* logicalStream = reader.nextPage())
        if (!decodePage(*logicalStream, decoder, intact))
            return nullptr;
    return intact ? decoder.takeSound(name) : nullptr;
}

} // namespace Zorvik
