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

    /// Jumps over the body of the chunk whose header was just read. Always true: a body that is cut short shows as the
    /// failure of the next header.
    bool skipChunk();

    /// Walks the children of a chunk of `length` bytes, whose header and first `dataSize` bytes have been read.
    /// `handle(id)` reads or skips one child's body, and fails the walk by returning false.
    ///
    /// A bad header sets the error, but doesn't fail the walk: it ends the file, so what came before it still counts.
    /// A `length` below `HEADER_SIZE` reaches to the end of the file.
    template <class Handler>
    bool readChildren(uint32_t length, uint32_t dataSize, Handler&& handle) {
        const uint32_t bodySize = length - HEADER_SIZE;
        for (uint64_t consumed = dataSize; consumed < bodySize;) {
            if (!readHeader()) {
                reader->seek(0, BinaryReader::Origin::End);
                break;
            }
            consumed += chunkLength;
            if (!handle(uint16_t{chunkId}))
                return false;
        }
        return true;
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
