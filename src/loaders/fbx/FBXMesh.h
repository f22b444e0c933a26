#pragma once

#include "core/Map.h"
#include "loaders/fbx/FBXReader.h"

#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Zorvik {

class LoadBudget;
class NormalRecords;
enum class ShapeType : uint32_t;
struct FBXBones;
struct ImportedMesh;
struct ImportedNode;
struct Triangulation;

/// Reads one mesh node into a model: as a surface for each material or, if the node's name begins with "ZBX_", "ZCX_"
/// or "ZSP_", as a box, convex or sphere to collide with. Such a node without points, or a hull that the budget can't
/// pay for, gives no shape, with a warning, and the rest of the file loads. What it builds is taken from the load's
/// budget, which throws a `LoadRefused` when there is too little left.
///
/// The vertices are the control points, followed by copies for texture seams and then for creases. None are welded.
class FBXMesh : public FBXReader {
public:
    FBXMesh(ResourcePool* pool, LoadBudget& budget) : FBXReader(pool), budget(budget) {}

    /// In level mode the vertices stay in the mesh's own space; otherwise they are moved into the model's.
    /// Surfaces are appended, and left for the caller to sort.
    bool read(const ImportedNode& meshNode, const FBXBones& bones, const SharedPtr<Model>& target, bool inLevelMode);

    /// The shape that a node of this name is read as, if any.
    [[nodiscard]] static std::optional<ShapeType> shapeTypeOf(std::string_view nodeName);

private:
    void findParentBone(const FBXBones& bones);
    [[nodiscard]] Transform nodeTransform() const;
    [[nodiscard]] bool isSkinned() const;
    void readSkin(const FBXBones& bones);
    /// `materials` holds those of the node's slots, one for each.
    void assignMaterials(const std::vector<SharedPtr<Material>>& materials);
    bool createShape(ShapeType type);
    bool createHull();

    // The geometry, in FBXMeshGeometry.cpp.
    void createMesh(const String& meshName, const FBXBones& bones);
    void readControlPoints(const Transform& placement);
    void readTexCoords(const Triangulation& triangulation);
    uint32_t duplicateVertex(uint32_t vertex);
    void readLayers(const Triangulation& triangulation, const Transform& placement, NormalRecords& normalRecords);
    void readGroups(const Triangulation& triangulation);

    LoadBudget& budget;
    const ImportedNode* node = nullptr;
    const ImportedMesh* source = nullptr;
    bool levelMode = false;

    /// Set for a mesh without skin that hangs rigidly from a bone.
    std::optional<uint32_t> parentBone;
    /// That bone's bind pose, followed by the nodes between it and the mesh.
    Transform boneTransform;

    SharedPtr<Mesh> mesh;
    Array<uint32_t> triangles; ///< Three vertex indices each.
    /// The triangles of each material, by its name and the first of the node's slots that holds it, which keeps
    /// materials of one name apart. None is empty.
    std::map<std::pair<String, uint32_t>, Array<uint32_t>> groups;
    /// Where there are groups, the triangles whose slot is beyond the node's materials.
    Array<uint32_t> withoutMaterial;
};

} // namespace Zorvik
