#pragma once

#include "core/BinaryReader.h"
#include "core/zBase.h"

namespace Zorvik {

/// The base of readers for formats made of nested chunks. A chunk starts with a 16-bit id and a 32-bit length that
/// counts this header too.
class ChunkReader : public zBase {
public:
    static constexpr uint32_t HEADER_SIZE = 6;

    /// `owner` is what a derived reader reads into.
    explicit ChunkReader(void* owner = nullptr) : owner(owner) {}

    /// Must come before any reading. The reader is not owned.
    void setStream(BinaryReader* source) { reader = source; }

    /// A length below `HEADER_SIZE` is an error.
    bool readHeader();

    /// Jumps over the body of the chunk whose header was just read.
    bool skipChunk();

    /// Walks the chunks that make up the body of the chunk whose header was just read, up to the first error.
    /// `handle(id)` either reads a child's whole body and returns true, or returns false to have it skipped.
    template <class Handler>
    bool readChildren(Handler&& handle) {
        const uint32_t parentLength = chunkLength;
        for (uint64_t consumed = HEADER_SIZE; consumed < parentLength && !error && readHeader();) {
            consumed += chunkLength;
            const bool handled = handle(uint16_t{chunkId});
            if (!error && reader->hasError())
                setError(reader->getErrorText());
            if (!error && !handled)
                skipChunk();
        }
        return !error;
    }

    /// Returns false, so that a failing function can return the call.
    bool setError(String text);

    /// Of the last header read.
    [[nodiscard]] uint16_t getChunkId() const { return chunkId; }
    [[nodiscard]] uint32_t getChunkLength() const { return chunkLength; }

    [[nodiscard]] bool hasError() const { return error; }
    [[nodiscard]] const String& getErrorText() const { return errorText; }

protected:
    BinaryReader* reader = nullptr;
    void* owner;

private:
    uint16_t chunkId = 0;
    uint32_t chunkLength = 0;
    bool error = false;
    String errorText = "No Error";
};

} // namespace Zorvik
