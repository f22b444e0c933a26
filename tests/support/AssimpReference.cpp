/*
 * Reduces two readings of a model, the engine's and Assimp's, to a triangle count, an area and a
 * box, and compares these. Both sides first flatten their meshes to a list of corners, three per
 * triangle, so the order of triangles and the sharing of vertices don't matter.
 */
#include "support/AssimpReference.h"

#include "render/Model.h"
#include "support/MathMatchers.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <vector>

namespace Zorvik::Test {
namespace {

GeometrySummary summarizeTriangles(const std::vector<Vector3>& corners) {
    GeometrySummary summary{.triangleCount = uint32_t(corners.size() / 3), .bounds = AABox::around(corners)};
    for (size_t i = 0; i < corners.size(); i += 3)
        summary.area += 0.5 * (corners[i + 1] - corners[i]).cross(corners[i + 2] - corners[i]).length();
    return summary;
}

// `toWorld` is a copy, so siblings don't see each other's transforms. A mesh that several nodes
// use is counted once for each.
void collectCorners(const aiScene& scene, const aiNode& node, aiMatrix4x4 toWorld, std::vector<Vector3>& corners) {
    toWorld *= node.mTransformation;
    for (const unsigned meshIndex : std::span(node.mMeshes, node.mNumMeshes)) {
        const aiMesh& mesh = *scene.mMeshes[meshIndex];
        for (const aiFace& face : std::span(mesh.mFaces, mesh.mNumFaces)) {
            // Triangulation leaves points and lines as they are, and these would break the groups
            // of three.
            if (face.mNumIndices != 3)
                continue;
            for (const unsigned index : std::span(face.mIndices, face.mNumIndices)) {
                const aiVector3D corner = toWorld * mesh.mVertices[index];
                // Turns Y-up into Z-up: (0, 1, 0) becomes (0, 0, 1).
                corners.emplace_back(corner.x, -corner.z, corner.y);
            }
        }
    }
    for (const aiNode* child : std::span(node.mChildren, node.mNumChildren))
        collectCorners(scene, *child, toWorld, corners);
}

} // namespace

std::string sampleModelPath(std::string_view relative) {
    return "/usr/share/assimp/models/" + std::string(relative);
}

GeometrySummary summarize(const Model& model) {
    std::vector<Vector3> corners;
    // A surface may draw only a part of its mesh's indices.
    for (const SharedPtr<Surface>& surface : model.surfaces)
        for (const uint32_t index : surface->mesh->indices.span().subspan(surface->firstIndex, surface->indexCount))
            corners.push_back(surface->mesh->positions[index]);
    return summarizeTriangles(corners);
}

GeometrySummary summarizeWithAssimp(const std::string& path) {
    Assimp::Importer importer;
    // Without this, Assimp makes up a mesh for a file that has only a skeleton.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    std::vector<Vector3> corners;
    if (const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate))
        collectCorners(*scene, *scene->mRootNode, {}, corners);
    else
        ADD_FAILURE() << importer.GetErrorString();
    return summarizeTriangles(corners);
}

// For a cube of side 2 and a tolerance of 1e-4, the area of 24 may differ by 0.0024 and each bound
// by 0.0002.
void expectSameGeometry(const GeometrySummary& actual, const GeometrySummary& reference, float tolerance) {
    EXPECT_EQ(actual.triangleCount, reference.triangleCount);
    EXPECT_NEAR(actual.area, reference.area, reference.area * tolerance);
    const float slack = reference.bounds.getSize().max() * tolerance;
    EXPECT_VEC3_NEAR(actual.bounds.min, reference.bounds.min, slack);
    EXPECT_VEC3_NEAR(actual.bounds.max, reference.bounds.max, slack);
}

} // namespace Zorvik::Test
