/*
 * Reads DAE and DXF files through Assimp, in two halves that run in different processes. The
 * engine's half checks the format, has the file imported in a process of its own and decodes the
 * reply into the scene; the other half runs there and fills the scene that becomes that reply. In
 * it SceneConverter walks Assimp's tree to make nodes, and then MeshJoiner builds the meshes and
 * the animations find their tracks' nodes, both by name, so the tree has to be complete first. The
 * name sets and maps hold views into Assimp's strings, so the Assimp scene must outlive the
 * conversion.
 */
#include "loaders/fbx/assimp/AssimpImport.h"

#include "loaders/fbx/assimp/ImportProcess.h"
#include "loaders/fbx/assimp/SceneCodec.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "loaders/fbx/imported/Triangulation.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <span>
#include <unordered_set>

namespace Zorvik {
namespace {

/// The extension by which Assimp knows the format. No other of its importers is ever let at a file.
const char* recogniseFormat(std::string_view file) {
    // A marker counts only if it lies whole within these first bytes. UTF-16 puts a zero byte
    // beside each letter of the marker, so a DAE file in that encoding isn't recognised.
    constexpr size_t HEAD_SIZE = 4096;
    const std::string_view head = file.substr(0, HEAD_SIZE);
    if (head.find("<COLLADA") != head.npos)
        return "dae";
    if (head.find("SECTION") != head.npos)
        return "dxf";
    throw ImportError("The file is neither FBX, DAE in UTF-8 nor DXF");
}

// The view borrows the string's own buffer, so it must not outlive the aiString.
std::string_view viewOf(const aiString& text) {
    return {text.data, text.length};
}

Vector3 toVector3(const aiVector3D& v) {
    return {v.x, v.y, v.z};
}

// Assimp's rows are a, b, c and d, with the translation in the fourth column. An axis is therefore
// read down a column: the first is (a1, b1, c1), where the matrix takes the X axis. The bottom row
// is dropped.
Affine toAffine(const aiMatrix4x4& m) {
    return {{{{m.a1, m.b1, m.c1}, {m.a2, m.b2, m.c2}, {m.a3, m.b3, m.c3}}}, {m.a4, m.b4, m.c4}};
}

/// Times come as float seconds, so one that is meant to be on a frame may lie just short of it.
int64_t toTicks(double milliseconds) {
    constexpr double FRAME_TOLERANCE = 0.001;
    constexpr auto MAX_FRAMES = static_cast<double>(MAX_TICKS) / TICKS_PER_FRAME;
    const double frames = milliseconds * FRAMES_PER_SECOND / 1000.0;
    // Written as a negation so that NaN is caught too; it ends as MAX_TICKS. Past this line the
    // casts to int64_t stay in range.
    if (!(std::abs(frames) < MAX_FRAMES))
        return frames < 0.0 ? -MAX_TICKS : MAX_TICKS;
    // A time at frame 23.9999 gives floor(24.0009) = 24 whole frames, which beats its own slightly
    // smaller tick count and puts it on the frame. At 23.5 the whole frames are 23, so the time's
    // own ticks are larger and it stays between frames.
    const auto wholeFrames = static_cast<int64_t>(std::floor(frames + FRAME_TOLERANCE));
    return std::max(wholeFrames * TICKS_PER_FRAME, static_cast<int64_t>(frames * TICKS_PER_FRAME));
}

// The AI_MATKEY macros expand to the key, type and index. Get leaves its output alone when the
// material lacks the property, so `fallback` is both the default and the result.
template <class T>
T materialValue(const aiMaterial& material, const char* key, unsigned type, unsigned index, T fallback) {
    material.Get(key, type, index, fallback);
    return fallback;
}

ImportedMaterial convertMaterial(const aiMaterial& source, const String& directory) {
    // The type is spelled out because the property is stored as an integer, while the fallback is
    // an enumerator from which another type would be deduced.
    const int shading = materialValue<int>(source, AI_MATKEY_SHADING_MODEL, aiShadingMode_Gouraud);
    const aiColor3D diffuse = materialValue(source, AI_MATKEY_COLOR_DIFFUSE, aiColor3D(1.0f));
    const aiColor3D specular = materialValue(source, AI_MATKEY_COLOR_SPECULAR, aiColor3D(0.0f));

    ImportedMaterial material;
    material.name = materialValue(source, AI_MATKEY_NAME, aiString()).C_Str();
    material.shading =
        shading == aiShadingMode_Phong || shading == aiShadingMode_Blinn ? ShadingModel::Phong : ShadingModel::Lambert;
    material.diffuseColor = {diffuse.r, diffuse.g, diffuse.b};
    material.diffuseFactor = 1.0;
    material.transparencyFactor = 1.0f - materialValue(source, AI_MATKEY_OPACITY, 1.0f);
    // DAE has no specular factor. A matt material has a black specular colour instead.
    material.specularFactor = std::max({specular.r, specular.g, specular.b});
    // The default that ImportedMaterial starts with stays when the file gives no exponent.
    material.shininessExponent = materialValue(source, AI_MATKEY_SHININESS, material.shininessExponent);

    // A path that begins with a star numbers an embedded image.
    if (aiString path; source.GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS && path.data[0] != '*') {
        ImportedTexture& texture = material.diffuseTexture.emplace();
        // A path from the root stands as it is. Any other is joined to the directory without a
        // separator: "models/" and "wood.png" give "models/wood.png".
        texture.fileName = String(path.data[0] == '/' ? "" : directory.view(), viewOf(path));
        if (aiUVTransform transform; source.Get(AI_MATKEY_UVTRANSFORM_DIFFUSE(0), transform) == AI_SUCCESS)
            texture.scale = {transform.mScaling.x, transform.mScaling.y};
    }
    return material;
}

using NodesByName = std::unordered_map<std::string_view, ImportedNode*>;

/// Assimp gives a node one mesh for each material, and each corner a vertex of its own. This joins them again.
class MeshJoiner {
public:
    MeshJoiner(ImportedMesh& mesh, const NodesByName& nodes) : mesh(mesh), nodes(nodes) {}

    void join(std::span<const aiMesh* const> parts) {
        // Every attribute that some part has must exist before the first polygon is added. If one
        // were created at a later part, the corners of the earlier parts would have no values in
        // it and the rest would be shifted.
        for (const aiMesh* part : parts)
            addElementsOf(*part);
        mesh.materials = {.mapping = Mapping::ByPolygon, .indexed = true, .values = {}, .indices = {}};
        for (size_t slot = 0; slot < parts.size(); ++slot) {
            const aiMesh& part = *parts[slot];
            const std::vector<Influences> influences = readInfluences(part);
            for (const aiFace& face : std::span(part.mFaces, part.mNumFaces))
                if (face.mNumIndices >= 3)
                    addPolygon(part, face, influences);
            // Growing the list gives this part's slot to just the polygons that it added: parts of
            // 2 and 3 polygons leave 0, 0, 1, 1, 1. The slots follow the order of `parts`, as the
            // node's material list does in convertMesh.
            mesh.materials->indices.resize(mesh.polygonEnds.size(), static_cast<int32_t>(slot));
        }
    }

private:
    /// Pairs of a cluster's index and a weight's bits. Bits have an order even where numbers have none.
    using Influences = std::vector<std::pair<size_t, uint32_t>>;
    using PointKey = std::pair<std::array<uint32_t, 3>, Influences>;

    // Emplacing again replaces an attribute with an empty one, which loses nothing as long as this
    // runs before any polygon is added.
    void addElementsOf(const aiMesh& part) {
        if (part.HasNormals())
            mesh.normals.emplace();
        if (part.HasTangentsAndBitangents()) {
            mesh.tangents.emplace();
            mesh.binormals.emplace();
        }
        if (part.HasVertexColors(0))
            mesh.colors.emplace();
        if (part.HasTextureCoords(0))
            mesh.texCoords.emplace();
        if (part.HasBones())
            mesh.skin.emplace();
    }

    // Gives, for each vertex of the part, the clusters that move it and their weights. Clusters
    // are added to the mesh's skin on the way.
    std::vector<Influences> readInfluences(const aiMesh& part) {
        std::vector<Influences> influences(part.mNumVertices);
        for (const aiBone* bone : std::span(part.mBones, part.mNumBones)) {
            // Parts that name the same bone share one cluster. The size before the insertion is
            // the index that a new cluster is about to get; its link and matrix come from the
            // first part that names the bone.
            const auto [entry, isNew] = clusters.try_emplace(viewOf(bone->mName), mesh.skin->size());
            if (isNew) {
                const auto link = nodes.find(entry->first);
                SkinCluster& cluster = mesh.skin->emplace_back();
                cluster.link = link == nodes.end() ? nullptr : link->second;
                // For a skin without the optional <bind_shape_matrix>, Assimp gives matrices of zeros.
                if (bone->mOffsetMatrix.d4 != 0.0f)
                    cluster.meshToLink = toAffine(bone->mOffsetMatrix);
            }
            for (const aiVertexWeight& weight : std::span(bone->mWeights, bone->mNumWeights))
                influences[weight.mVertexId].emplace_back(entry->second, std::bit_cast<uint32_t>(weight.mWeight));
        }
        // Parts may list their bones in different orders. Sorted, equal influences compare equal,
        // so controlPointOf can use them in its key.
        for (Influences& ofVertex : influences)
            std::sort(ofVertex.begin(), ofVertex.end());
        return influences;
    }

    // Corners share a control point if both position and influences are the same: a cube's 24
    // corner vertices come down to 8 points. Points that coincide but follow different bones stay
    // apart, or they would move together.
    uint32_t controlPointOf(const Vector3& position, const Influences& influences) {
        // Adding zero turns -0 into 0.
        const auto [entry, isNew] =
            controlPoints.try_emplace({std::bit_cast<std::array<uint32_t, 3>>(position + 0.0f), influences},
                                      static_cast<uint32_t>(mesh.controlPoints.size()));
        // Weights are written once per control point. Doing it for every corner that reuses the
        // point would count each weight several times.
        if (isNew) {
            mesh.controlPoints.push_back(position);
            for (const auto& [cluster, weight] : influences) {
                (*mesh.skin)[cluster].controlPoints.push_back(static_cast<int32_t>(entry->second));
                (*mesh.skin)[cluster].weights.push_back(std::bit_cast<float>(weight));
            }
        }
        return entry->second;
    }

    void addPolygon(const aiMesh& part, const aiFace& face, const std::vector<Influences>& influences) {
        const std::span vertices(face.mIndices, face.mNumIndices);
        for (const unsigned vertex : vertices)
            mesh.polygonVertices.push_back(controlPointOf(toVector3(part.mVertices[vertex]), influences[vertex]));
        // An end is one past the polygon's last corner, and the next polygon starts there: a
        // triangle and then a quad give 3 and 7.
        mesh.polygonEnds.push_back(static_cast<uint32_t>(mesh.polygonVertices.size()));

        // Needs the corners that were just pushed, and their control points. It stands in for
        // normals where this part has none but another does.
        const Vector3 faceNormal =
            polygonNormal(mesh.controlPoints, std::span(mesh.polygonVertices).last(vertices.size()));
        for (const unsigned vertex : vertices)
            addAttributes(part, vertex, faceNormal);
    }

    /// Where another part has an attribute that this one lacks, its corners get a neutral value.
    void addAttributes(const aiMesh& part, unsigned vertex, const Vector3& faceNormal) {
        const auto vectorAt = [vertex](const aiVector3D* vectors, const Vector3& fallback = {}) {
            return vectors ? toVector3(vectors[vertex]) : fallback;
        };
        // Each attribute that the mesh has gets exactly one value per corner here, in the order of
        // polygonVertices, so the lists stay in step.
        if (mesh.normals)
            mesh.normals->values.push_back(vectorAt(part.mNormals, faceNormal));
        // Testing the tangents is enough, since addElementsOf creates both lists together.
        if (mesh.tangents) {
            mesh.tangents->values.push_back(vectorAt(part.mTangents));
            mesh.binormals->values.push_back(vectorAt(part.mBitangents));
        }
        if (mesh.texCoords)
            mesh.texCoords->values.emplace_back(vectorAt(part.mTextureCoords[0]));
        if (mesh.colors) {
            const aiColor4D color = part.mColors[0] ? part.mColors[0][vertex] : aiColor4D(1.0f);
            mesh.colors->values.emplace_back(color.r, color.g, color.b, color.a);
        }
    }

    ImportedMesh& mesh;
    const NodesByName& nodes;
    // Maps a key to its index in mesh.controlPoints. It lasts over all the parts, which is what
    // joins the mesh again along the borders between materials.
    std::map<PointKey, uint32_t> controlPoints;
    std::unordered_map<std::string_view, size_t> clusters;
};

class SceneConverter {
public:
    SceneConverter(const aiScene& source, ImportedScene& scene) : source(source), scene(scene) {}

    /// Leaves the scene unfinished, and returns the conversion that finishes it.
    [[nodiscard]] Affine convert(const String& directory) {
        // One for one and in Assimp's order, since convertMesh uses Assimp's material index on
        // this list and keeps pointers into it.
        for (const aiMaterial* material : std::span(source.mMaterials, source.mNumMaterials))
            scene.materials.push_back(convertMaterial(*material, directory));
        collectNames();

        // Nothing reads a mesh on the root, which is where a DXF file's may be.
        const aiNode& root = *source.mRootNode;
        // The root's meshes go to an extra child node with no transform of its own. The root's
        // transform isn't lost: it is part of the conversion returned below.
        if (std::vector<const aiMesh*> parts = partsOf(root); !parts.empty())
            meshNodes.emplace_back(&addNode(root, scene.root), std::move(parts));
        convertChildren(root, scene.root, false, 0);

        for (const auto& [node, parts] : meshNodes)
            convertMesh(*node, parts);
        for (const aiAnimation* animation : std::span(source.mAnimations, source.mNumAnimations))
            convertAnimation(*animation);

        // Assimp's root turns the scene Y-up and scales it to metres.
        const Affine yUpToZUp = {.axes = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}};
        // The turn takes Y to Z and Z to -Y, so (1, 2, 3) becomes (1, -3, 2).
        return yUpToZUp * toAffine(root.mTransformation);
    }

private:
    void collectNames() {
        for (const aiMesh* mesh : std::span(source.mMeshes, source.mNumMeshes))
            for (const aiBone* bone : std::span(mesh->mBones, mesh->mNumBones))
                jointNames.insert(viewOf(bone->mName));
        for (const aiCamera* camera : std::span(source.mCameras, source.mNumCameras))
            cameraAndLightNames.insert(viewOf(camera->mName));
        for (const aiLight* light : std::span(source.mLights, source.mNumLights))
            cameraAndLightNames.insert(viewOf(light->mName));
    }

    /// Leaves out the meshes of only points and lines.
    std::vector<const aiMesh*> partsOf(const aiNode& node) const {
        // The types are a set of bits, so a part that mixes lines with triangles is kept, and
        // MeshJoiner then skips its faces of fewer than three corners.
        std::vector<const aiMesh*> parts;
        for (const unsigned index : std::span(node.mMeshes, node.mNumMeshes))
            if (source.mMeshes[index]->mPrimitiveTypes & (aiPrimitiveType_TRIANGLE | aiPrimitiveType_POLYGON))
                parts.push_back(source.mMeshes[index]);
        return parts;
    }

    // Copies the name and not the transform, which is left to the caller. Pointers to nodes are
    // kept while more are added, so scene.nodes must not move its elements.
    ImportedNode& addNode(const aiNode& namesake, ImportedNode& parent) {
        ImportedNode& node = scene.nodes.emplace_back();
        node.name = viewOf(namesake.mName);
        node.kind = NodeKind::Null;
        node.parent = &parent;
        parent.children.push_back(&node);
        return node;
    }

    /// Assimp doesn't say which nodes are joints. They are taken to be those that a skin names, those between such
    /// nodes, and the empty ones below them. Returns whether a skin names any node below `parent`.
    bool convertChildren(const aiNode& from, ImportedNode& parent, bool belowJoint, uint32_t depth) {
        // Bounds the recursion, so that a deeply nested file ends in an error and not in an
        // overflow of the stack.
        if (depth > ImportedScene::MAX_DEPTH)
            throw ImportError("The nodes are nested too deeply");
        bool foundJoint = false;
        for (const aiNode* child : std::span(from.mChildren, from.mNumChildren)) {
            const std::string_view name = viewOf(child->mName);
            ImportedNode& node = addNode(*child, parent);
            node.local = toAffine(child->mTransformation);
            // The first node of a name, parents before children, keeps it; later ones are not
            // found by skins or animations. Neither are the root and the extra nodes made for
            // meshes, which are never entered.
            nodes.emplace(name, &node);

            const bool isNamed = jointNames.contains(name);
            // The children come first, because whether this node lies between two joints depends
            // on what is below it.
            const bool aboveJoint = convertChildren(*child, node, belowJoint || isNamed, depth + 1);
            std::vector<const aiMesh*> parts = partsOf(*child);
            if (cameraAndLightNames.contains(name))
                node.kind = NodeKind::Other;
            // With a named hip and foot, an unnamed knee between them is a joint even if it has a
            // mesh. A mesh below the foot with no joint under it is not, nor is a camera there,
            // unless a skin names it.
            if (isNamed || (belowJoint && (aboveJoint || (parts.empty() && node.kind == NodeKind::Null))))
                node.kind = NodeKind::Skeleton;
            // convertMesh sets the kind of its node to Mesh, so a joint hands its meshes to an
            // extra child to remain a joint.
            if (!parts.empty())
                meshNodes.emplace_back(node.kind == NodeKind::Skeleton ? &addNode(*child, node) : &node,
                                       std::move(parts));
            foundJoint = foundJoint || isNamed || aboveJoint;
        }
        return foundJoint;
    }

    void convertMesh(ImportedNode& node, std::span<const aiMesh* const> parts) {
        ImportedMesh& mesh = scene.meshes.emplace_back();
        // Numbered from 1, as the new mesh is already counted.
        mesh.id = static_cast<uint32_t>(scene.meshes.size());
        mesh.firstNode = &node;
        MeshJoiner(mesh, nodes).join(parts);
        node.kind = NodeKind::Mesh;
        node.mesh = &mesh;
        for (const aiMesh* part : parts)
            node.materials.push_back(&scene.materials[part->mMaterialIndex]);
    }

    void convertAnimation(const aiAnimation& animation) {
        AnimationStack& stack = scene.stacks.emplace_back();
        stack.name = viewOf(animation.mName);
        stack.stop = toTicks(animation.mDuration);
        AnimationLayer& layer = stack.layers.emplace_back();
        // A channel whose name matches no entered node is dropped, as is one for the root.
        for (const aiNodeAnim* channel : std::span(animation.mChannels, animation.mNumChannels))
            if (const auto node = nodes.find(viewOf(channel->mNodeName)); node != nodes.end())
                layer.tracks[node->second] = convertTrack(*channel);
    }

    // Translation and scaling become a curve for each axis, while rotations stay whole as
    // quaternions, stored with w last.
    NodeTrack convertTrack(const aiNodeAnim& channel) {
        NodeTrack track;
        convertKeys({channel.mPositionKeys, channel.mNumPositionKeys}, track.channels[NP_TRANSLATION]);
        convertKeys({channel.mScalingKeys, channel.mNumScalingKeys}, track.channels[NP_SCALING]);
        for (const aiQuatKey& key : std::span(channel.mRotationKeys, channel.mNumRotationKeys))
            track.orientations.push_back(
                {toTicks(key.mTime), {key.mValue.x, key.mValue.y, key.mValue.z, key.mValue.w}});
        return track;
    }

    // Without keys no curve is made, and the channels are left as they were.
    void convertKeys(std::span<const aiVectorKey> keys, std::array<NodeTrack::Channel, 3>& channels) {
        for (unsigned axis = 0; axis < 3 && !keys.empty(); ++axis) {
            AnimationCurve& curve = scene.curves.emplace_back();
            for (const aiVectorKey& key : keys)
                curve.keys.push_back({.time = toTicks(key.mTime), .value = key.mValue[axis]});
            channels[axis].curve = &curve;
        }
    }

    const aiScene& source;
    ImportedScene& scene;
    std::unordered_set<std::string_view> jointNames;
    std::unordered_set<std::string_view> cameraAndLightNames;
    NodesByName nodes;
    /// Meshes are converted after the tree, since their skins name nodes from all over it.
    std::vector<std::pair<ImportedNode*, std::vector<const aiMesh*>>> meshNodes;
};

} // namespace

uint64_t importDAEOrDXF(std::string_view file, const String& directory, ImportedScene& scene) {
    // Called for its exception alone: an unknown format is refused before a process is started.
    // The process works out the format again for itself.
    recogniseFormat(file);
    const std::string reply = importInOwnProcess(file, directory);
    decodeScene(reply, scene);
    return reply.size();
}

Affine readWithAssimp(std::string_view file, const String& directory, ImportedScene& scene) {
    // Bytes in memory have no file name, so this hint tells Assimp which importer to use.
    const char* format = recogniseFormat(file);
    Assimp::Importer importer;
    // Otherwise Assimp makes up a mesh for a file that has none.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_USE_COLLADA_NAMES, true);
    // The validation is what lets the conversion trust every index.
    const aiScene* source =
        importer.ReadFileFromMemory(file.data(), file.size(), aiProcess_ValidateDataStructure, format);
    if (!source)
        throw ImportError(importer.GetErrorString());
    // The importer owns the Assimp scene and frees it on return, so whatever the scene keeps has
    // to be copied by then.
    return SceneConverter(*source, scene).convert(directory);
}

} // namespace Zorvik
