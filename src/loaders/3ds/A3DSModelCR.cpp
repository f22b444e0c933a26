/*
 * Hands materials to one reader kept for the whole block and each triangle mesh to a reader of its
 * own. A mesh gets the materials gathered so far, so the order of chunks matters. The surfaces are
 * sorted only once all children have been read without failure.
 */
#include "loaders/3ds/A3DSModelCR.h"

#include "loaders/3ds/A3DSMeshCR.h"
#include "render/Model.h"

namespace Zorvik {
namespace {

constexpr const char* OBJECT_FAILURE = "Error while reading named Object: ";

} // namespace

A3DSModelCR::A3DSModelCR(ResourcePool* pool, BinaryReader& source, Model& model)
    : A3DSChunkReader(pool, source, model), materialReader(pool, source, model) {}

bool A3DSModelCR::read(uint32_t length) {
    const auto readChild = [&](uint16_t id) {
        switch (id) {
        case A3DSChunk::MeshVersion: return readVersion();
        case A3DSChunk::MaterialBlock: return readMaterial();
        case A3DSChunk::NamedObject: return readNamedObject();
        default: return skipChunk();
        }
    };
    if (!readChildren(length, 0, readChild))
        return false;

    // If three objects add 2, 1 and 1 surfaces and only the first and third have groups, all 4 are
    // sorted. Equal names keep their order.
    std::ranges::stable_sort(model.surfaces.span().first(surfacesToSort),
                             [](const auto& a, const auto& b) { return SurfacePtrNameSortFunctor{}(a, b) < 0; });
    return true;
}

bool A3DSModelCR::readMaterial() {
    return materialReader.read(getChunkLength()) ||
           setError("Error while parsing material: " + materialReader.getErrorText());
}

bool A3DSModelCR::readNamedObject() {
    String name;
    const uint32_t nameSize = readName(name);
    if (reader->hasError())
        return failReading(OBJECT_FAILURE);
    return readChildren(getChunkLength(), nameSize,
                        [&](uint16_t id) { return id == A3DSChunk::TriangleMesh ? readMesh(name) : skipChunk(); });
}

bool A3DSModelCR::readMesh(const String& objectName) {
    A3DSMeshCR meshReader(getPool(), *reader, model, objectName);
    // The mesh reader and its error text end with this method, so the text is passed on here.
    if (!meshReader.read(getChunkLength(), materialReader.getMaterials()))
        return reader->hasError() ? failReading(OBJECT_FAILURE) : setError(OBJECT_FAILURE + meshReader.getErrorText());
    if (meshReader.hasMaterialGroups())
        surfacesToSort = model.surfaces.count();
    return true;
}

} // namespace Zorvik
