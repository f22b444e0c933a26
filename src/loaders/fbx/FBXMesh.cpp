/*
 * Turns a mesh node into either drawn surfaces or a collision shape of the target model, depending
 * on the node's name. `read` stores the node and its mesh in members that the helpers share, makes
 * the materials, looks for a bone above the node, and builds the mesh before it chooses between
 * the two. A mesh without a skin that hangs below a bone is treated as skinned to that bone alone.
 */
#include "loaders/fbx/FBXMesh.h"

#include "core/Log.h"
#include "core/shapes/Box.h"
#include "core/shapes/Convex.h"
#include "core/shapes/Sphere.h"
#include "loaders/MeshSurfaces.h"
#include "loaders/fbx/FBXMaterial.h"
#include "loaders/fbx/FBXSkeleton.h"
#include "loaders/fbx/LoadBudget.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "scene/resources/ResourcePool.h"

#include <algorithm>

namespace Zorvik {
namespace {

/// The strongest bones of one control point.
struct Influences {
    // Fills the free slots in order, then replaces the weakest entry unless the new weight is
    // lower still. With four slots holding 0.4, 0.3, 0.2 and 0.1, a new 0.15 takes the place of
    // 0.1. The sum is then 1.05, which is why the weights are normalized afterwards.
    void add(uint32_t bone, float weight) {
        size_t slot = count++;
        if (slot >= weights.size()) {
            slot = std::min_element(weights.begin(), weights.end()) - weights.begin();
            if (weight < weights[slot])
                return;
        }
        weights[slot] = weight;
        bones[slot] = bone;
    }

    [[nodiscard]] Vector4 normalizedWeights() const {
        const Vector4 all(weights[0], weights[1], weights[2], weights[3]);
        const float sum = all.x + all.y + all.z + all.w;
        // A point that no cluster reaches has a sum of 0 and keeps its zero weights, which avoids
        // a division by zero.
        return sum > 0.0f ? all / sum : all;
    }

    std::array<float, Mesh::BONES_PER_VERTEX> weights = {};
    std::array<uint32_t, Mesh::BONES_PER_VERTEX> bones = {};
    // Counts every bone offered, so it can exceed the number of slots.
    uint32_t count = 0;
};

void addInfluences(const SkinCluster& cluster, uint32_t bone, std::vector<Influences>& influences) {
    // The two lists may differ in length, so only complete pairs are used. The cast turns a
    // negative index into a huge one, and the single comparison then drops it too.
    for (size_t i = 0; i < std::min(cluster.controlPoints.size(), cluster.weights.size()); ++i)
        if (const auto point = static_cast<uint32_t>(cluster.controlPoints[i]); point < influences.size())
            influences[point].add(bone, cluster.weights[i]);
}

} // namespace

std::optional<ShapeType> FBXMesh::shapeTypeOf(std::string_view nodeName) {
    if (nodeName.starts_with("ZBX_"))
        return ShapeType::Box;
    if (nodeName.starts_with("ZCX_"))
        return ShapeType::Convex;
    if (nodeName.starts_with("ZSP_"))
        return ShapeType::Sphere;
    return std::nullopt;
}

bool FBXMesh::read(const ImportedNode& meshNode, const FBXBones& bones, const SharedPtr<Model>& target,
                   bool inLevelMode) {
    model = target;
    levelMode = inLevelMode;
    node = &meshNode;
    source = node->mesh;

    FBXMaterial materialReader(pool);
    // Each material is kept, and may wait for its texture to load.
    std::vector<SharedPtr<Material>> materials;
    // The order must stay that of the node's materials, because the groups refer to them by slot.
    materials.reserve(node->materials.size());
    for (const ImportedMaterial* material : node->materials) {
        // Time and memory are charged before the material is made, so a refusal comes before the
        // cost.
        budget.checkTime();
        budget.takeBytes(sizeof(Material));
        materials.push_back(materialReader.read(*material, model));
    }

    // `nodeTransform` and `isSkinned` depend on the parent bone, so it must be known before the
    // mesh is made.
    findParentBone(bones);
    // An unnamed node leaves out its part: "Car:mesh-Wheel-7" becomes "Car:mesh-7".
    createMesh(concat(model->getName(), ":mesh-", node->name, node->name.isEmpty() ? "" : "-", source->id), bones);

    if (const std::optional<ShapeType> shapeType = shapeTypeOf(node->name))
        return createShape(*shapeType) || fail("Geometry could not be created!");
    assignMaterials(materials);
    return true;
}

// Walks up to the nearest bone and collects the local transforms passed on the way. For a bone A
// with a plain node N above the mesh, the result is A's bind pose times N's local transform;
// `nodeTransform` adds the mesh's own. Without a bone on the way, `parentBone` stays empty.
void FBXMesh::findParentBone(const FBXBones& bones) {
    if (source->skin || bones.boneNodes.isEmpty())
        return;
    Transform between;
    for (const ImportedNode* ancestor = node->parent; ancestor; ancestor = ancestor->parent) {
        if (parentBone = bones.find(ancestor); parentBone) {
            boneTransform = model->bindPoses[*parentBone].transform * between;
            return;
        }
        between = ancestor->local.toTransform() * between;
    }
}

Transform FBXMesh::nodeTransform() const {
    if (!levelMode && !parentBone)
        return (node->global * node->geometric).toTransform();
    const Transform local = (node->local * node->geometric).toTransform();
    return levelMode ? local : boneTransform * local;
}

// If there is a skin, its clusters alone decide, and an empty one means unskinned.
bool FBXMesh::isSkinned() const {
    return source->skin ? !source->skin->empty() : parentBone.has_value();
}

void FBXMesh::readSkin(const FBXBones& bones) {
    // A model without bones is drawn without a palette, and weights would bend it by whatever the shader finds there.
    if (!isSkinned() || bones.boneNodes.isEmpty())
        return;

    // Clusters name control points by index, so the positions must be in control point order.
    std::vector<Influences> influences(mesh->positions.count());
    // `findParentBone` skips meshes with a skin. Without a parent bone, `isSkinned` has therefore
    // already proved that the skin exists.
    if (parentBone) {
        for (Influences& point : influences)
            point.add(*parentBone, 1.0f);
    } else {
        // A cluster whose link is not among the bones is bound to bone 0; one without a link is
        // skipped.
        for (const SkinCluster& cluster : *source->skin)
            if (cluster.link)
                addInfluences(cluster, bones.find(cluster.link).value_or(0), influences);
    }

    mesh->boneWeights.reserve(mesh->positions.count());
    mesh->boneIndices.reserve(mesh->positions.count() * Mesh::BONES_PER_VERTEX);
    for (const Influences& point : influences) {
        mesh->boneWeights.add(point.normalizedWeights());
        mesh->boneIndices.append(point.bones);
    }
}

void FBXMesh::assignMaterials(const std::vector<SharedPtr<Material>>& materials) {
    const auto defaultMaterial = [&] { return makeShared<Material>(isSkinned() ? MT_SKIN : MT_OPAQUE); };
    if (groups.empty()) {
        // The surface takes over the triangle list, which must not be used after this.
        model->surfaces.add(makeWholeSurface(node->name, mesh, defaultMaterial(), std::move(triangles)));
        return;
    }

    mesh->indices.reserve(triangles.count());
    // The key holds the slot besides the name, so two materials of the same name stay in separate
    // groups.
    for (const auto& [key, group] : groups) {
        const auto& [materialName, slot] = key;
        const SharedPtr<Material>& material = materials[slot];
        if (pool)
            pool->addResource(material.get());
        model->surfaces.add(makeGroupSurface({node->name, ":", materialName}, mesh, material, triangles, group));
    }
    if (!withoutMaterial.isEmpty())
        model->surfaces.add(makeGroupSurface(node->name, mesh, defaultMaterial(), triangles, withoutMaterial));
}

bool FBXMesh::createShape(ShapeType type) {
    if (mesh->positions.isEmpty()) {
        // An empty shape is only warned about. Returning false would make the whole read fail.
        logWarning("The collision shape has no points, at: " + node->name);
        return true;
    }
    if (type == ShapeType::Convex)
        return createHull();
    const AABox bounds = AABox::around(mesh->positions);

    SharedPtr<Shape> shape;
    if (type == ShapeType::Box)
        shape = makeShared<Box>(Transform({}, bounds.getCenter(), bounds.getSize()));
    else
        shape = makeShared<Sphere>(bounds.getCenter(), bounds.getSize().max() * 0.5f);
    // A level's object brings the rest of the placement.
    shape->update(Transform({}, {}, levelMode ? nodeTransform().get_scale() : Vector3::ONE));
    model->shapes.add(shape);
    return true;
}

/// A hull keeps its points in the mesh's frame, where it is built, so it needs no update.
bool FBXMesh::createHull() {
    // Two copies of the points, the triangles, and a normal and a face for each triangle at most.
    const uint64_t triangleCount = triangles.count() / 3;
    // A cube of 8 points and 12 triangles is charged for 16 vectors, 36 indices, 12 normals and 12
    // faces. The counts are widened to 64 bits before they are multiplied, so large meshes don't
    // wrap around.
    budget.takeBytes(uint64_t{mesh->positions.count()} * 2 * sizeof(Vector3) + uint64_t{triangles.count()} * 4 +
                     triangleCount * (sizeof(Convex::Normal) + 4));
    const auto hull = makeShared<Convex>(mesh->positions, triangles, budget.hullSteps());
    // A hull without vertices is left out of the model, and the load goes on.
    if (hull->getLocalVertices().isEmpty()) {
        logWarning("The convex hulls have too many faces for one load, at: " + node->name);
        return true;
    }
    model->shapes.add(hull);
    return true;
}

} // namespace Zorvik
