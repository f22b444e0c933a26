#include "core/ChunkReader.h"

namespace Zorvik {

bool ChunkReader::readHeader() {
    constexpr std::string_view FAILURE = "Failed reading chunk header: ";
    if (!reader->readU16(&chunkId) || !reader->readU32(&chunkLength))
        return setError(FAILURE + reader->getErrorText());
    if (chunkLength < HEADER_SIZE)
        return setError(concat(FAILURE, "Invalid chunk length ", chunkLength));
    return true;
}

bool ChunkReader::skipChunk() {
    reader->seek(chunkLength - HEADER_SIZE, BinaryReader::Origin::Current);
    return true;
}

bool ChunkReader::setError(String text) {
    error = true;
    errorText = std::move(text);
    return false;
}

} // namespace Zorvik
