/*
 * Reads one triangle mesh and adds its surfaces to the model. The walk in `read` collects
 * positions, texture coordinates, corners, smoothing groups and material groups in the order the
 * file has them. Only then are the indices checked, because faces may come before the vertices
 * they use. `buildMesh` computes the normals and hands the mesh to the pool, and `buildSurfaces`
 * splits the corners by material. The two build steps index without checks of their own, so they
 * rely on `checkIndices` having passed.
 */
#include "loaders/3ds/A3DSMeshCR.h"

#include "core/Log.h"
#include "core/math/FaceNormal.h"
#include "loaders/MeshSurfaces.h"
#include "loaders/NormalRecords.h"
#include "render/Model.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {
namespace {

/// Three corners and a word of flags.
constexpr uint32_t WORDS_PER_FACE = 4;

/// Appends `count` elements and returns the first of them, to be filled.
template <class T>
T* extend(Array<T>& array, uint32_t count) {
    // With 3 elements present and a count of 2, the array grows to 5 and the result points at
    // index 3. Use the pointer before the array grows again, which may move the elements.
    const uint32_t start = array.count();
    array.resize(start + count);
    return array.data() + start;
}

// Handed to `NormalRecords::resolve` to finish a summed normal. The flag belongs to the callback's
// signature and makes no difference here.
Vector3 toUnitLength(Vector3 sum, bool /*isCopy*/) {
    sum.normalize();
    return sum;
}

} // namespace

// The mesh takes its resource name from both the model and the object: "car.3ds" and "Door" give
// "car.3ds:mesh-Door".
A3DSMeshCR::A3DSMeshCR(ResourcePool* pool, BinaryReader& source, Model& model, const String& objectName)
    : A3DSChunkReader(pool, source, model), name(objectName),
      mesh(makeShared<Mesh>(concat(model.getName(), ":mesh-", objectName))) {}

bool A3DSMeshCR::read(uint32_t length, const A3DSMaterials& materials) {
    const auto readChild = [&](uint16_t id) {
        switch (id) {
        case A3DSChunk::Vertices:
            return readVectors(mesh->positions, "Error reading vertex count: ", "Error reading vertices: ");
        case A3DSChunk::TexCoords:
            return readVectors(mesh->texCoords,
                               "Error reading texture coordinate count: ", "Error reading texture coords: ");
        case A3DSChunk::Faces: return readFaces();
        default: return skipChunk();
        }
    };
    if (!readChildren(length, 0, readChild) || !checkIndices())
        return false;

    // Must come before `buildSurfaces`, which may move `corners` away.
    buildMesh();
    buildSurfaces(materials);
    if (hasZeroAreaFace)
        logWarning(concat("A3DSMeshCR::read() :", model.getName(), " has some 0 area surfaces."));
    return true;
}

template <class Vector>
bool A3DSMeshCR::readVectors(Array<Vector>& vectors, const char* countFailure, const char* dataFailure) {
    uint16_t count;
    if (!reader->readU16(&count))
        return failReading(countFailure);
    // The count is turned from vectors into 32-bit words: 10 vectors of three floats are 30 words.
    // A second chunk of the same kind adds to the array instead of replacing it.
    return reader->readU32(extend(vectors, count), count * sizeof(Vector) / sizeof(float)) || failReading(dataFailure);
}

bool A3DSMeshCR::readFaces() {
    uint16_t count;
    if (!reader->readU16(&count))
        return failReading("Error reading face count: ");
    Array<uint16_t> words;
    if (!reader->readU16(extend(words, count * WORDS_PER_FACE), count * WORDS_PER_FACE))
        return failReading("Error reading faces: ");

    // Filled before the child chunks are walked, because the smoothing groups are sized by the
    // face count.
    corners.resize(count * 3u);
    // Leaves out the flags, the fourth word of each face. Corner 5 is the last of face 1 and comes
    // from word 1 * 4 + 2 = 6, which passes over word 3.
    for (uint32_t corner = 0; corner < corners.count(); ++corner)
        corners[corner] = words[corner / 3 * WORDS_PER_FACE + corner % 3];

    // The bytes of this chunk already consumed, which the walk must count before the first child.
    // Ten faces take 2 + 10 * 8 = 82 bytes.
    const auto dataSize = static_cast<uint32_t>(sizeof count + words.span().size_bytes());
    return readChildren(getChunkLength(), dataSize, [&](uint16_t id) {
        switch (id) {
        case A3DSChunk::MaterialGroup: return readMaterialGroup();
        case A3DSChunk::SmoothingGroups: return readSmoothingGroups();
        default: return skipChunk();
        }
    });
}

bool A3DSMeshCR::readSmoothingGroups() {
    if (faceCount() == 0)
        return false;
    smoothingGroups.resize(faceCount());
    return reader->readU32(smoothingGroups.data(), faceCount()) || failReading("Error reading smoothing groups: ");
}

bool A3DSMeshCR::readMaterialGroup() {
    String materialName;
    readName(materialName);
    uint16_t count;
    if (!reader->readU16(&count))
        return failReading("Error while reading Material group: ");
    // Returns before `groups` gets an entry. An empty group would keep `buildSurfaces` from making
    // the surface for the whole mesh.
    if (count == 0)
        return true;

    Array<uint16_t> faces;
    if (!reader->readU16(extend(faces, count), count))
        return failReading("Error while reading material group: ");

    // The last byte of a name stands for its terminator, whatever it holds.
    Array<uint32_t>& group = groups[materialResourceName(model, materialName.view().substr(0, MAX_NAME_SIZE - 1))];
    // Groups that repeat a material name are joined: 3 faces and then 2 more make one list of 5.
    std::ranges::copy(faces, extend(group, count));
    return true;
}

// Covers both kinds of index that the build steps use. An index equal to the count is refused too,
// so with 8 positions the highest valid vertex is 7.
bool A3DSMeshCR::checkIndices() {
    for (const uint32_t vertex : corners)
        if (vertex >= mesh->positions.count())
            return setError(concat("A face uses the missing vertex ", vertex));
    for (const auto& [materialName, faces] : groups)
        for (const uint32_t face : faces)
            if (face >= faceCount())
                return setError(concat("A material group uses the missing face ", face));
    return true;
}

void A3DSMeshCR::buildMesh() {
    // The loop below reads one entry for each face, even when the file has no smoothing chunk.
    smoothingGroups.resize(faceCount());
    // Texture coordinates are either absent or one for each position: with 10 positions, 8
    // coordinates grow to 10 and 12 shrink to 10.
    if (!mesh->texCoords.isEmpty())
        mesh->texCoords.resize(mesh->positions.count());

    const Array<Vector3>& positions = mesh->positions;
    NormalRecords records(corners.count());
    for (uint32_t face = 0; face < faceCount(); ++face) {
        const uint32_t* vertices = &corners[face * 3];
        Vector3 normal;
        // A face without area has no direction to contribute, so it adds no records. The flag lets
        // `read` warn once for the whole mesh instead of once a face.
        if (!computeFaceNormal(positions[vertices[0]], positions[vertices[1]], positions[vertices[2]], normal)) {
            hasZeroAreaFace = true;
            continue;
        }
        // Each corner is recorded with its vertex and its face's smoothing group. Corner 1 of face
        // 2 has the number 2 * 3 + 1 = 7.
        for (uint32_t i = 0; i < 3; ++i)
            records.add(face * 3 + i, vertices[i], normal, smoothingGroups[face]);
    }
    std::move(records).resolve(*mesh, corners, toUnitLength);

    if (ResourcePool* pool = getPool())
        pool->addResource(mesh.get());
}

void A3DSMeshCR::buildSurfaces(const A3DSMaterials& materials) {
    // Without groups, one surface with a new opaque material takes all the corners. They are
    // moved, so nothing may read `corners` afterwards.
    if (groups.isEmpty())
        model.surfaces.add(makeWholeSurface(name, mesh, makeShared<Material>(MT_OPAQUE), std::move(corners)));
    // A group for which no material is found adds no surface. The groups share one mesh and differ
    // in the faces they pick from `corners`.
    for (const auto& [materialName, faces] : groups)
        if (const SharedPtr<Material> material = findGroupMaterial(materials, materialName))
            model.surfaces.add(makeGroupSurface(name, mesh, material, corners, faces));
}

} // namespace Zorvik
