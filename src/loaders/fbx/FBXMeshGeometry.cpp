#include "loaders/fbx/FBXMesh.h"

#include "core/Log.h"
#include "loaders/NormalRecords.h"
#include "loaders/fbx/LoadBudget.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "loaders/fbx/imported/Triangulation.h"

#include <unordered_map>

namespace Zorvik {
namespace {

/// The index into an element's values that its `entry`-th entry stands for; out of range if there is none.
template <class T>
uint32_t valueIndexOf(const LayerElement<T>& element, uint32_t entry) {
    if (!element.indexed)
        return entry;
    return entry < element.indices.size() ? static_cast<uint32_t>(element.indices[entry]) : UINT32_MAX;
}

/// Reads an element corner by corner. Where it has no value for a corner, the last one holds.
template <class T>
class CornerValues {
public:
    CornerValues(const ImportedMesh& mesh, const std::optional<LayerElement<T>>& element, const T& initial = {})
        : mesh(mesh), element(element), held(initial) {}

    const T& at(uint32_t corner) {
        if (!element || (element->mapping != Mapping::ByControlPoint && element->mapping != Mapping::ByPolygonVertex))
            return held;
        const uint32_t entry = element->mapping == Mapping::ByControlPoint ? mesh.polygonVertices[corner] : corner;
        if (const uint32_t index = valueIndexOf(*element, entry); index < element->values.size())
            held = element->values[index];
        return held;
    }

private:
    const ImportedMesh& mesh;
    const std::optional<LayerElement<T>>& element;
    T held;
};

/// Which of the node's materials a triangle has; out of range if it has none.
uint32_t materialSlotOf(const ImportedMesh& mesh, const Triangulation& triangulation, size_t triangle) {
    const LayerElement<int32_t>& element = *mesh.materials;
    const uint32_t lastCorner = triangulation.corners[3 * triangle + 2];
    switch (element.mapping) {
    case Mapping::AllSame: return valueIndexOf(element, 0);
    case Mapping::ByPolygon: return valueIndexOf(element, triangulation.polygons[triangle]);
    case Mapping::ByPolygonVertex: return valueIndexOf(element, lastCorner);
    case Mapping::ByControlPoint: return valueIndexOf(element, mesh.polygonVertices[lastCorner]);
    default: return UINT32_MAX;
    }
}

/// The three scale factors of an imported transform all have one sign.
bool isMirroring(const Transform& transform) {
    return transform.get_scale().x < 0.0f;
}

Vector3 finishNormal(Vector3 sum, bool isCopy) {
    return isCopy && sum.length2() == 0.0f ? sum : sum.normalized();
}

/// What the arrays of a mesh hold.
uint64_t bytesOf(const Mesh& mesh) {
    const auto bytes = []<class T>(const Array<T>& array) { return uint64_t{array.capacity()} * sizeof(T); };
    return bytes(mesh.positions) + bytes(mesh.normals) + bytes(mesh.texCoords) + bytes(mesh.indices) +
           bytes(mesh.colors) + bytes(mesh.binormals) + bytes(mesh.tangents) + bytes(mesh.boneWeights) +
           bytes(mesh.boneIndices);
}

} // namespace

/// Every node that shows a mesh builds a copy of its own, so each is paid for.
void FBXMesh::createMesh(const String& meshName, const FBXBones& bones) {
    budget.checkTime();
    const uint64_t mostBytes = LoadBudget::bytesToBuild(*source);
    budget.takeBytes(mostBytes);
    Triangulation triangulation(*source, budget.earTests());
    if (triangulation.ranOutOfTests)
        LoadBudget::refuseEarTests();
    if (!triangulation.hadOnlyTriangles)
        logWarning("Mesh: " + meshName + " is not triangulated in model: " + model->getName() + " triangulating now..");

    const Transform placement = levelMode ? Transform() : nodeTransform();
    // Mirrored triangles would face inwards.
    if (isMirroring(placement))
        for (size_t i = 0; i < triangulation.corners.size(); i += 3)
            std::swap(triangulation.corners[i], triangulation.corners[i + 1]);
    triangles.reserve(static_cast<uint32_t>(triangulation.corners.size()));
    for (const uint32_t corner : triangulation.corners)
        triangles.add(source->polygonVertices[corner]);

    mesh = makeShared<Mesh>(meshName);
    readControlPoints(placement);
    readSkin(bones);
    readTexCoords(triangulation);
    NormalRecords normalRecords(triangles.count());
    readLayers(triangulation, placement, normalRecords);
    readGroups(triangulation);
    std::move(normalRecords).resolve(*mesh, triangles, finishNormal);
    // The indices become the mesh's.
    budget.giveBackBytes(mostBytes - std::min(mostBytes, bytesOf(*mesh) + uint64_t{triangles.capacity()} * 4));
}

void FBXMesh::readControlPoints(const Transform& placement) {
    // Unlike `transformPoint`, the matrix doesn't pull the points that are very near the node's origin onto it.
    const Matrix4x4& matrix = placement.getMatrix();
    mesh->positions.reserve(static_cast<uint32_t>(source->controlPoints.size()));
    for (const Vector3& point : source->controlPoints)
        mesh->positions.add((matrix * Vector4(point, 1.0f)).xyz());
}

/// A control point keeps the first coordinate that it meets. Every corner with another gets a vertex of its own.
void FBXMesh::readTexCoords(const Triangulation& triangulation) {
    if (!source->texCoords)
        return;
    mesh->texCoords.resize(mesh->positions.count());
    std::vector<bool> hasCoordinate(mesh->positions.count());
    CornerValues coordinates(*source, source->texCoords);
    for (uint32_t i = 0; i < triangles.count(); ++i) {
        const Vector2& coordinate = coordinates.at(triangulation.corners[i]);
        uint32_t& vertex = triangles[i];
        if (!hasCoordinate[vertex])
            hasCoordinate[vertex] = true;
        else if (coordinate != mesh->texCoords[vertex])
            vertex = duplicateVertex(vertex);
        mesh->texCoords[vertex] = coordinate;
    }
}

uint32_t FBXMesh::duplicateVertex(uint32_t vertex) {
    if (!mesh->boneWeights.isEmpty()) {
        mesh->boneWeights.add(mesh->boneWeights[vertex]);
        mesh->boneIndices.append(
            mesh->boneIndices.span().subspan(size_t{vertex} * Mesh::BONES_PER_VERTEX, Mesh::BONES_PER_VERTEX));
    }
    mesh->texCoords.add({});
    return mesh->positions.add(mesh->positions[vertex]);
}

/// Of the corners on one vertex, the last gives it its tangent, binormal and colour.
void FBXMesh::readLayers(const Triangulation& triangulation, const Transform& placement, NormalRecords& normalRecords) {
    const uint32_t vertexCount = mesh->positions.count();
    mesh->tangents.resize(source->tangents ? vertexCount : 0);
    mesh->binormals.resize(source->binormals ? vertexCount : 0);
    mesh->colors.resize(source->colors ? vertexCount : 0);

    CornerValues normals(*source, source->normals);
    CornerValues tangents(*source, source->tangents);
    CornerValues binormals(*source, source->binormals);
    CornerValues colors(*source, source->colors, Color(1.0f, 1.0f, 1.0f, 1.0f));
    CornerValues smoothing(*source, source->smoothing);
    const float sign = isMirroring(placement) ? -1.0f : 1.0f;
    const auto turn = [&](const Vector3& direction) { return placement.get_quaternion().rotVector3(direction) * sign; };

    Vector3 faceNormal;
    for (uint32_t i = 0; i < triangles.count(); ++i) {
        const uint32_t corner = triangulation.corners[i];
        const uint32_t vertex = triangles[i];
        if (source->tangents)
            mesh->tangents[vertex] = turn(tangents.at(corner));
        if (source->binormals)
            mesh->binormals[vertex] = turn(binormals.at(corner));
        if (source->colors)
            mesh->colors[vertex] = colors.at(corner);

        if (source->normals) {
            normalRecords.add(i, vertex, turn(normals.at(corner)), static_cast<uint32_t>(smoothing.at(corner)));
            continue;
        }
        if (i % 3 == 0)
            faceNormal = polygonNormal(mesh->positions, triangles.span().subspan(i, 3));
        if (!faceNormal.isZero())
            normalRecords.add(i, vertex, faceNormal, 0);
    }
}

void FBXMesh::readGroups(const Triangulation& triangulation) {
    // Several nodes may show one mesh, each with materials of its own in the slots that the polygons name. A node
    // without any shows the whole mesh with the default material.
    const std::vector<const ImportedMaterial*>& slots = node->materials;
    if (!source->materials || slots.empty())
        return;
    // A material in several slots is one group, known by its first slot.
    std::unordered_map<const ImportedMaterial*, uint32_t> firstSlots;
    for (uint32_t slot = 0; slot < slots.size(); ++slot)
        firstSlots.emplace(slots[slot], slot);
    // Only the slots in use are looked at: every node that shows the mesh comes here, and the list may be long.
    std::map<uint32_t, Array<uint32_t>*> groupOfSlot;
    for (uint32_t triangle = 0; triangle < triangulation.polygons.size(); ++triangle) {
        const uint32_t slot = materialSlotOf(*source, triangulation, triangle);
        if (slot >= slots.size()) {
            withoutMaterial.add(triangle);
            continue;
        }
        Array<uint32_t>*& group = groupOfSlot[slot];
        if (!group)
            group = &groups[{slots[slot]->name, firstSlots.at(slots[slot])}];
        group->add(triangle);
    }
    // Where no slot holds a material, the whole mesh has the default one.
    if (groups.empty())
        withoutMaterial.clear();
}

} // namespace Zorvik
