#include "loaders/zObjLoader.h"

#include "core/ChunkReader.h"
#include "core/Log.h"
#include "core/Path.h"
#include "scene/Object.h"

namespace Zorvik {
namespace {

constexpr uint16_t MAIN_CHUNK = 0xF00D;
constexpr uint16_t VERSION_CHUNK = 0xF001;

/// Walks the main chunk. Model chunks (0xF100) are skipped like unknown ones.
class zObjObjectCR : public ChunkReader {
public:
    bool read(BinaryReader& source, uint32_t length) {
        setStream(&source);
        return readChildren(length, 0, [&](uint16_t id) { return id == VERSION_CHUNK ? readVersion() : skipChunk(); });
    }

private:
    /// Only the first byte counts. A file that ends before it is let through, like one that is cut anywhere else.
    bool readVersion() {
        uint8_t version[2] = {};
        reader->read(version, sizeof version);
        return version[0] == 0;
    }
};

} // namespace

SharedPtr<Object> zObjLoader::load(const String& fileName) {
    AssetStream stream(fileName);
    if (!stream) {
        logError(concat("zObjLoader::load: Failed to open ", fileName, ". File could not be found or access denied"));
        return nullptr;
    }

    BinaryReader reader(stream);
    uint16_t id;
    uint32_t length;
    if (!reader.readU16(&id) || !reader.readU32(&length))
        echo(concat("zObjLoader: Failed reading chunks from zObj file: ", fileName, " ", reader.getErrorText()));
    else if (id != MAIN_CHUNK || length == 0)
        echo(concat("zObjLoader: ", fileName, ": Invalid zObj file!"));
    else if (!zObjObjectCR().read(reader, length))
        echo(concat("zObjLoader: ", fileName, ": Failed parsing main chunk"));
    return nullptr;
}

} // namespace Zorvik
