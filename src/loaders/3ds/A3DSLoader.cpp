/*
 * Loads a 3DS model in up to two passes over one stream. With a pool, the first pass walks the
 * main, editor and material chunks just to list texture names, and the pool is asked for those
 * textures together. The stream then goes back to where it began, and the second pass checks the
 * main chunk's header and reads its contents into a `Model`. Without a pool only the second pass
 * runs.
 */
#include "loaders/3ds/A3DSLoader.h"

#include "core/Log.h"
#include "loaders/3ds/A3DSModelCR.h"
#include "render/Model.h"
#include "render/Texture.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {
namespace {

// Handles the children of the main chunk. The editor chunk gets a reader of its own, which goes on
// from the same stream position, and its error text is carried up into this reader's.
class A3DSMainCR : public A3DSChunkReader {
public:
    using A3DSChunkReader::A3DSChunkReader;

    bool read(uint32_t length) {
        return readChildren(length, 0, [&](uint16_t id) {
            switch (id) {
            case A3DSChunk::FileVersion: return readVersion();
            case A3DSChunk::Editor: return readEditor();
            default: return skipChunk();
            }
        });
    }

private:
    bool readEditor() {
        A3DSModelCR editor(getPool(), *reader, model);
        return editor.read(getChunkLength()) || setError("Failed to read file: " + editor.getErrorText());
    }
};

/// Walks the materials of a file for the names of their texture maps, skipping everything else.
class A3DSTextureScan : public A3DSChunkReader {
public:
    A3DSTextureScan(BinaryReader& source, Model& model)
        : A3DSChunkReader(nullptr, source, model), materialReader(nullptr, source, model) {
        // The material reader keeps a pointer to this object's own `names`, so a copied scan would
        // still write into the original's list.
        materialReader.gatherTextureNames(names);
    }

    std::vector<String> read() {
        // The walk's result is dropped: names found before a failure are still returned, and the
        // full read that follows logs its own errors.
        if (readHeader() && getChunkId() == A3DSChunk::Main)
            readChildren(getChunkLength(), 0,
                         [&](uint16_t id) { return id == A3DSChunk::Editor ? readEditor() : skipChunk(); });
        // A member isn't moved from on return by itself, hence the explicit move. The scan can be
        // read only once.
        return std::move(names);
    }

private:
    bool readEditor() {
        return readChildren(getChunkLength(), 0, [&](uint16_t id) {
            return id == A3DSChunk::MaterialBlock ? materialReader.read(getChunkLength()) : skipChunk();
        });
    }

    A3DSMaterialCR materialReader;
    std::vector<String> names;
};

bool readFile(ResourcePool* pool, BinaryReader& reader, Model& model) {
    uint16_t id;
    uint32_t length;
    if (!reader.readU16(&id) || !reader.readU32(&length))
        return logIssue(true, concat("A3DSLoader: Failed reading chunks from 3DS file:", model.getName(), ": ",
                                     reader.getErrorText()));
    if (id != A3DSChunk::Main || length == 0)
        return logIssue(true, model.getName() + "Invalid 3DS file!");

    A3DSMainCR mainReader(pool, reader, model);
    return mainReader.read(length) || logIssue(true, "Failed parsing main chunk: " + mainReader.getErrorText());
}

} // namespace

SharedPtr<Resource> A3DSLoader::load(std::istream& stream, const String& name) {
    const auto model = makeShared<Model>(name);
    // Decided as one set, and held while each material finds its own by name.
    std::vector<SharedPtr<Texture>> textures;
    if (owner) {
        // The model need not start at the beginning of the stream, so the position is saved
        // instead of going back to 0.
        const std::istream::pos_type start = stream.tellg();
        BinaryReader scanned(stream);
        textures = owner->getTextures(A3DSTextureScan(scanned, *model).read());
        // The scan may have run into the end and left the stream failed, and `seekg` does nothing
        // on a failed stream, so the state is cleared first.
        stream.clear();
        stream.seekg(start);
    }
    BinaryReader reader(stream);
    if (!readFile(owner, reader, *model))
        return nullptr;
    return registerOrReuse(model);
}

} // namespace Zorvik
