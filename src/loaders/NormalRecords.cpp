/*
 * Gathers corner normals in records, then turns each record that is left into one vertex normal.
 * Every corner goes through add first, which finds or makes a record in its vertex's chains and
 * notes its index for that corner. After that, resolve merges records, assigns vertices, copies
 * attributes, writes normals and renumbers the corners, in that order, since each step uses the
 * result of the one before. Records refer to each other by index, which stays valid when the
 * vector grows.
 */
#include "loaders/NormalRecords.h"

#include "render/Mesh.h"

namespace Zorvik {
namespace {

/// Keeps a vertex with thousands of creases from taking quadratic time. A missed partner costs only one more vertex.
constexpr uint32_t MAX_FLAT_CANDIDATES = 256;

/// Appends a copy of each source vertex's `width` entries, unless the mesh lacks the attribute.
template <class T>
void appendCopies(Array<T>& attribute, const std::vector<uint32_t>& sources, uint32_t width = 1) {
    if (attribute.isEmpty())
        return;
    // The copied entries lie in the array that grows, so the room is made first.
    attribute.reserve(attribute.count() + static_cast<uint32_t>(sources.size()) * width);
    for (const uint32_t source : sources)
        for (uint32_t i = 0; i < width; ++i)
            attribute.add(attribute[source * width + i]);
}

void appendCopies(Mesh& mesh, const std::vector<uint32_t>& sources) {
    appendCopies(mesh.positions, sources);
    appendCopies(mesh.texCoords, sources);
    appendCopies(mesh.colors, sources);
    appendCopies(mesh.tangents, sources);
    appendCopies(mesh.binormals, sources);
    appendCopies(mesh.boneWeights, sources);
    appendCopies(mesh.boneIndices, sources, Mesh::BONES_PER_VERTEX);
}

} // namespace

void NormalRecords::add(uint32_t corner, uint32_t vertex, const Vector3& normal, uint32_t groups) {
    if (vertex >= chains.size())
        chains.resize(size_t{vertex} + 1);
    // Groups 1, 2 and then 3 at one vertex give two records: the third corner joins the first
    // record, whose mask becomes 3.
    const uint32_t index = groups != 0 ? findSmooth(vertex, groups) : findFlat(vertex, normal);
    records[index].sum += normal;
    records[index].groups |= groups;
    recordOfCorner[corner] = index;
}

uint32_t NormalRecords::findSmooth(uint32_t vertex, uint32_t groups) {
    uint32_t* link = &chains[vertex].smooth;
    for (; *link != NONE; link = &records[*link].next)
        if (records[*link].groups & groups)
            return *link;
    // The link is written before push_back, because it may point into the records, which push_back
    // can move.
    const uint32_t index = *link = static_cast<uint32_t>(records.size());
    records.push_back({.sum = {}, .groups = 0, .vertex = vertex});
    return index;
}

uint32_t NormalRecords::findFlat(uint32_t vertex, const Vector3& normal) {
    uint32_t& first = chains[vertex].flat;
    uint32_t* link = &first;
    for (uint32_t tried = 0; *link != NONE && tried < MAX_FLAT_CANDIDATES; ++tried) {
        // The test takes normals of unit length: equal ones have a dot product of 1, and a zero
        // normal matches nothing.
        VNormal& record = records[*link];
        // With its second corner a record is full, and leaves the chain.
        if (std::abs(record.sum.dot(normal) - 1.0f) < EPSILON)
            return std::exchange(*link, record.next);
        link = &record.next;
    }
    records.push_back({.sum = {}, .groups = 0, .vertex = vertex, .next = first});
    return first = static_cast<uint32_t>(records.size() - 1);
}

/// A corner in two groups links records that were apart when they were made.
void NormalRecords::mergeLinkedGroups(uint32_t first) {
    for (uint32_t index = first; index != NONE; index = records[index].next) {
        VNormal& record = records[index];
        for (uint32_t* link = &record.next; *link != NONE;) {
            VNormal& later = records[*link];
            if (later.groups & record.groups) {
                record.sum += later.sum;
                record.groups |= later.groups;
                // A merged record leaves the chain and takes in no others, so one step along
                // mergedInto reaches a record that is kept.
                later.mergedInto = index;
                *link = later.next;
            } else {
                link = &later.next;
            }
        }
    }
}

// Overwrites the records' vertices, so it can run only once.
void NormalRecords::resolve(Mesh& mesh, std::span<uint32_t> corners, Finish finish) && {
    for (const Chains& chain : chains)
        mergeLinkedGroups(chain.smooth);

    const uint32_t vertexCount = mesh.positions.count();
    std::vector<bool> hasNormal(vertexCount);
    std::vector<uint32_t> sources;
    for (VNormal& record : records) {
        if (record.mergedInto != NONE) {
            // Smooth chains run from old to new, so the target has a lower index and its final
            // vertex is already set.
            record.vertex = records[record.mergedInto].vertex;
        } else if (hasNormal[record.vertex]) {
            sources.push_back(record.vertex);
            // With 8 positions, the first copy becomes vertex 8 and the next one 9.
            record.vertex = vertexCount + static_cast<uint32_t>(sources.size() - 1);
        } else {
            // The first record of a vertex keeps the original, and later ones get copies.
            hasNormal[record.vertex] = true;
        }
    }
    appendCopies(mesh, sources);

    mesh.normals.clear();
    mesh.normals.resize(mesh.positions.count());
    for (const VNormal& record : records)
        if (record.mergedInto == NONE)
            mesh.normals[record.vertex] = finish(record.sum, record.vertex >= vertexCount);

    // A corner that was never added keeps its index.
    for (size_t corner = 0; corner < corners.size(); ++corner)
        if (recordOfCorner[corner] != NONE)
            corners[corner] = records[recordOfCorner[corner]].vertex;
}

} // namespace Zorvik
