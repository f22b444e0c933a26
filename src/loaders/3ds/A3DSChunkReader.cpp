/*
 * Supplies the stream setup, the short reads and the error text that the readers of the separate
 * chunk levels share.
 */
#include "loaders/3ds/A3DSChunkReader.h"

namespace Zorvik {

A3DSChunkReader::A3DSChunkReader(ResourcePool* pool, BinaryReader& source, Model& model)
    : ChunkReader(pool), model(model) {
    setStream(&source);
}

uint32_t A3DSChunkReader::readName(String& name) {
    uint32_t size = 0;
    // The count includes the terminator, so "ab" gives 3. A failed read ends the loop with the
    // count so far.
    for (char character = 1; character != '\0' && size < MAX_NAME_SIZE && reader->read(&character, 1); ++size)
        name += character;
    return size;
}

bool A3DSChunkReader::readVersion() {
    uint32_t version;
    return reader->readU32(&version) || failReading("Failed to read file version:");
}

bool A3DSChunkReader::failReading(const char* context) {
    return setError(context + reader->getErrorText());
}

} // namespace Zorvik
