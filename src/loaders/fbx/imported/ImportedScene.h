#pragma once

#include "core/String.h"
#include "core/math/Color.h"
#include "core/math/Vector2.h"
#include "loaders/fbx/imported/Affine.h"
#include "loaders/fbx/imported/ImportedAnimation.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

// What an FBX, DAE or DXF file holds, as plain records. A front end for the format fills them, and the readers build
// the engine's objects from nothing else. All pointers lead into the same scene.

namespace Zorvik {

/// How a front end gives up. It never gets past `FBXSDK::import`.
struct ImportError : std::runtime_error {
    explicit ImportError(const String& reason) : std::runtime_error(reason.c_str()) {}
};

/// What a layer element has one entry for.
enum class Mapping { ByControlPoint, ByPolygonVertex, ByPolygon, AllSame, Other };

/// One attribute of a mesh. Its arrays are as the file had them, so any index may be out of range.
template <class T>
struct LayerElement {
    Mapping mapping = Mapping::ByPolygonVertex;
    bool indexed = false; ///< Whether the entries are those of `indices`, which name `values`.
    std::vector<T> values;
    std::vector<int32_t> indices;
};

/// The pull of one node on some of a mesh's control points.
struct SkinCluster {
    const ImportedNode* link = nullptr;
    /// In the pose in which the mesh was bound. If the file doesn't tell, that is the pose at rest.
    std::optional<Affine> meshToLink;
    std::vector<int32_t> controlPoints; ///< Unchecked, and not always as many as there are weights.
    std::vector<float> weights;
};

struct ImportedMesh {
    uint32_t id = 0;
    const ImportedNode* firstNode = nullptr; ///< Several nodes may show one mesh.

    std::vector<Vector3> controlPoints;
    std::vector<uint32_t> polygonVertices; ///< The control point of each corner; always a valid one.
    std::vector<uint32_t> polygonEnds;     ///< For each polygon, the index of the corner after its last.

    std::optional<LayerElement<Vector3>> normals;
    std::optional<LayerElement<Vector3>> tangents;
    std::optional<LayerElement<Vector3>> binormals;
    std::optional<LayerElement<Color>> colors;
    std::optional<LayerElement<Vector2>> texCoords;
    std::optional<LayerElement<int32_t>> smoothing;
    /// Has no values: it names slots in the materials of each node that shows the mesh.
    std::optional<LayerElement<int32_t>> materials;

    std::optional<std::vector<SkinCluster>> skin;
};

struct ImportedTexture {
    String fileName;
    Vector2 scale = {1.0f, 1.0f};
    bool blackIsTransparent = false;
};

/// Phong has all that Lambert has.
enum class ShadingModel { Other, Lambert, Phong };

struct ImportedMaterial {
    String name;
    ShadingModel shading = ShadingModel::Other;
    std::optional<Double3> diffuseColor;
    std::optional<double> diffuseFactor;
    std::optional<ImportedTexture> diffuseTexture;
    float emissiveFactor = 0.0f;
    float transparencyFactor = 0.0f;
    float specularFactor = 1.0f;
    float shininessExponent = 20.0f;
};

/// The enumerations here and in `ImportedLight` have the values of FBX files, which may hold others too.
struct ImportedCamera {
    enum class Projection : int32_t { Perspective, Orthographic };
    enum class AspectMode : int32_t { WindowSize, FixedRatio, FixedResolution, FixedWidth, FixedHeight };

    Projection projection;
    AspectMode aspectMode;
    double aspectWidth;
    double aspectHeight;
    float fieldOfView; ///< In degrees.
    bool autoClipPlanes;
    float nearPlane;
    float farPlane;
};

struct ImportedLight {
    enum class Type : int32_t { Point, Directional, Spot, Area, Volume };

    Type type;
    Vector3 color;
    float decayStart;
    float outerAngle; ///< In degrees.
    bool castShadows;
};

/// `None` is a node without an attribute, `Null` one whose attribute shows nothing.
enum class NodeKind { None, Null, Skeleton, Mesh, Camera, Light, Other };

struct ImportedNode {
    String name;
    NodeKind kind = NodeKind::None;
    const ImportedNode* parent = nullptr;
    std::vector<ImportedNode*> children;

    NodeRig rig;
    /// At rest, relative to the parent and to the world. In the root's children `local` includes the conversion to
    /// metres and Z-up, so that `global` is in the engine's frame throughout. A front end sets `local` to what the
    /// node's own properties make; for a node whose rig doesn't inherit `RSrs`, `finish` replaces it with what it is
    /// under its parent.
    Affine local;
    Affine global;
    /// Moves what the node shows, but not its children.
    Affine geometric;

    // The one that `kind` names is set.
    const ImportedMesh* mesh = nullptr;
    const ImportedCamera* camera = nullptr;
    const ImportedLight* light = nullptr;

    std::vector<const ImportedMaterial*> materials;
    const ImportedNode* lookAtTarget = nullptr;
    const ImportedNode* upTarget = nullptr;
};

struct ImportedScene {
    /// No node has more ancestors, so the readers may recurse.
    static constexpr uint32_t MAX_DEPTH = 1024;

    /// Each node that shows a mesh gets a copy of it. This many points, corners and weights for each byte of the file
    /// is as much as compressed arrays can hold without any copies.
    static constexpr uint64_t MAX_POINTS_PER_FILE_BYTE = 256;

    explicit ImportedScene(uint64_t fileSize);
    ImportedScene(const ImportedScene&) = delete;
    ImportedScene& operator=(const ImportedScene&) = delete;

    /// A front end's last step: checks the tree and its size, puts `conversion` ahead of the transforms of the root's
    /// children, and works out the global transforms.
    void finish(const Affine& conversion);

    /// Where a node is when the first stack is at time 0. The root stays at the origin.
    [[nodiscard]] Affine globalAtStart(const ImportedNode& node) const;

    const uint64_t fileSize; ///< What is built from the scene has to stay in proportion to this.
    ImportedNode root;
    std::deque<ImportedNode> nodes;
    std::deque<ImportedMesh> meshes;
    std::deque<ImportedMaterial> materials;
    std::deque<ImportedCamera> cameras;
    std::deque<ImportedLight> lights;
    std::deque<AnimationCurve> curves;
    std::deque<AnimationStack> stacks;
};

} // namespace Zorvik
