/*
 * Turns material chunks into `Material` objects, kept in a map by resource name and added to the
 * pool if there is one. `read` walks the children, which fill the material in whatever order they
 * come, and stores it only after the walk has succeeded. After `gatherTextureNames` the same walk
 * lists texture names instead and stores no material. Strings and colours that can't be read make
 * the walk fail with an error text.
 */
#include "loaders/3ds/A3DSMaterialCR.h"

#include "core/Path.h"
#include "loaders/MeshSurfaces.h"
#include "render/Model.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {
namespace {

constexpr const char* STRING_FAILURE = "A3DSMaterialCR: Error reading material name!";

bool readFloatColor(BinaryReader& reader, Color& color) {
    float rgb[3] = {};
    reader.readU32(rgb, 3);
    color.setValue(rgb[0], rgb[1], rgb[2], 1.0f);
    // The colour is set even after a short read, so the stream's error state decides the result.
    return !reader.hasError();
}

bool readByteColor(BinaryReader& reader, Color& color) {
    uint8_t rgb[3] = {};
    reader.read(rgb, 3);
    color.setValue(rgb[0], rgb[1], rgb[2], uint8_t{255});
    return !reader.hasError();
}

} // namespace

bool A3DSMaterialCR::read(uint32_t length) {
    const auto material = makeShared<Material>(MT_OPAQUE);
    const auto readChild = [&](uint16_t id) {
        switch (id) {
        case A3DSChunk::MaterialName: return readMaterialName(*material);
        case A3DSChunk::DiffuseColor: return readDiffuseColor(material->color);
        case A3DSChunk::TextureMap: return readTextureMap(*material);
        default: return skipChunk();
        }
    };
    if (!readChildren(length, 0, readChild) || !checkNoShortString(A3DSChunk::MaterialName))
        return false;
    // The gathering pass ends here, before the map or the pool is changed.
    if (textureNames)
        return true;

    // Waits for the whole walk because the name is the key, and its chunk may come after the
    // others.
    materials.insert(material->getName(), material);
    if (ResourcePool* pool = getPool())
        pool->addResource(material.get());
    return true;
}

bool A3DSMaterialCR::readMaterialName(Material& material) {
    String name;
    if (!readString(name))
        return false;
    // `A3DSMeshCR` builds the keys of its material groups with the same function, which lets a
    // group find its material.
    material.setName(materialResourceName(model, name));
    return true;
}

bool A3DSMaterialCR::readDiffuseColor(Color& color) {
    const auto readChild = [&](uint16_t id) {
        switch (id) {
        case A3DSChunk::FloatColor: return readFloatColor(*reader, color);
        case A3DSChunk::ByteColor: return readByteColor(*reader, color);
        // Either id is met with either layout, so the length decides.
        case A3DSChunk::LinearByteColor:
        case A3DSChunk::LinearFloatColor:
            // The chunk length counts the header. Three floats take 12 bytes, so a length of
            // `HEADER_SIZE` + 12 or more is read as floats and `HEADER_SIZE` + 3 as bytes.
            return getChunkLength() < HEADER_SIZE + 3 * sizeof(float) ? readByteColor(*reader, color)
                                                                      : readFloatColor(*reader, color);
        default: return skipChunk();
        }
    };
    return readChildren(getChunkLength(), 0, readChild) || failReading("A3DSMaterialCR: Error reading color:");
}

bool A3DSMaterialCR::readTextureMap(Material& material) {
    const auto readChild = [&](uint16_t id) {
        return id == A3DSChunk::MapFileName ? readTexture(material) : skipChunk();
    };
    return readChildren(getChunkLength(), 0, readChild) && checkNoShortString(A3DSChunk::MapFileName);
}

bool A3DSMaterialCR::readTexture(Material& material) {
    String fileName;
    if (!readString(fileName))
        return false;
    // Both passes build the name here, so the name gathered by the scan is the one asked of the
    // pool later.
    const String textureName = getDirectory(model.getName()) + fileName;
    if (textureNames) {
        textureNames->push_back(textureName);
        return true;
    }
    // A texture that the pool doesn't yield is left out, and the material is kept without it.
    if (ResourcePool* pool = getPool())
        if (const SharedPtr<Texture> texture = pool->getTexture(textureName))
            material.addTexture({Transform(), texture});
    return true;
}

bool A3DSMaterialCR::readString(String& text) {
    // Piece by piece, so that memory grows with what the file holds and not with what it claims.
    constexpr uint32_t PIECE_SIZE = 4096;
    // Needs a chunk length of at least `HEADER_SIZE`, since the unsigned subtraction would wrap
    // below that.
    const uint32_t size = getChunkLength() - HEADER_SIZE;
    // A string of 10000 bytes is read in pieces of 4096, 4096 and 1808. `done` follows the text's
    // real length, so each piece lands right after the one before.
    for (uint32_t done = 0; done < size; done = text.length()) {
        const uint32_t piece = std::min(PIECE_SIZE, size - done);
        if (!text.setLength(done + piece))
            return setError("A3DSMaterialCR: Error allocating string!");
        if (!reader->read(text.data() + done, piece))
            return failReading(STRING_FAILURE);
    }
    // Bytes after the first terminator are dropped.
    return text.setLength(text.findFirst('\0'));
}

/// A header with an impossible length ends a walk quietly, but a material must not lose its name or texture that way.
bool A3DSMaterialCR::checkNoShortString(uint16_t stringId) {
    // Judges by the last header read, so it must run straight after the walk, before another
    // header replaces that one.
    const bool isShortString = !reader->hasError() && getChunkId() == stringId && getChunkLength() < HEADER_SIZE;
    return !isShortString || failReading(STRING_FAILURE);
}

} // namespace Zorvik
