/*
 * Turns an ImportedScene into one string of bytes and builds it again from such a string, so that
 * a scene can cross a pipe between processes. Pointers can't make that trip, so the encoder
 * numbers the elements by their place in the scene's containers, and the decoder turns the numbers
 * back into pointers. The bytes carry no tags or field names, so both sides must walk the same
 * fields in the same order and types. Values go as they lie in memory, which needs the same type
 * layouts at both ends. The decoder checks counts and references as it reads and throws an
 * ImportError where one doesn't fit; links that point forward are kept as numbers and resolved at
 * the end.
 */
#include "loaders/fbx/assimp/SceneCodec.h"

#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace Zorvik {
namespace {

/// Node references: NO_NODE, the root, or the node at index - FIRST_NODE.
constexpr uint32_t NO_NODE = 0;
// The root is a member of the scene and not an element of its nodes, so it needs a number of its
// own.
constexpr uint32_t ROOT_NODE = 1;
// The node at index 3 travels as 5, for example.
constexpr uint32_t FIRST_NODE = 2;
/// Other references: NONE, or the element at index - 1.
constexpr uint32_t NONE = 0;

// Trivially copyable also admits pointers and structs with a bool in them. A pointer means nothing
// in another process, so it has to go as a reference instead, and a bool goes through putFlag.
template <class T>
concept Plain = std::is_trivially_copyable_v<T>;

class Writer {
public:
    // The type of the argument fixes how many bytes are written, and the reader must take exactly
    // that type. Changing a field from float to double here shifts all that follows it unless the
    // decoder changes too.
    template <Plain T>
    void put(const T& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    void putFlag(bool value) { put<uint8_t>(value ? 1 : 0); }

    // Always 64 bits wide, whatever size_t is.
    void putCount(size_t count) { put<uint64_t>(count); }

    // The reader cuts off as many bytes as the count says, so length() has to be the number of
    // bytes in view().
    void putText(const String& text) {
        putCount(text.length());
        bytes.append(text.view());
    }

    // The count is of elements, not bytes: three uint32_t values take 8 + 12 = 20 bytes. An empty
    // vector is only its count, and its data(), which may be null, isn't touched.
    template <Plain T>
    void putVector(const std::vector<T>& values) {
        putCount(values.size());
        if (!values.empty())
            bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }

    // A missing value costs one byte, the flag. A present one follows its flag in whatever form
    // putOne gives it.
    template <class T, class PutOne>
    void putOptional(const std::optional<T>& value, PutOne putOne) {
        putFlag(value.has_value());
        if (value)
            putOne(*value);
    }

    std::string bytes;
};

// Doesn't return, so the code after a failed check may rely on what was checked. The argument
// completes the sentence of the message.
[[noreturn]] void damaged(const char* what) {
    throw ImportError(String("The import process sent a damaged scene: ", what));
}

// Holds only a view that shrinks from the front as values are taken, so the bytes must outlive the
// reader.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest(bytes) {}

    template <Plain T>
    T take() {
        if (rest.size() < sizeof(T))
            damaged("it ends early");
        T value;
        // Copied rather than read through a cast pointer, since a value may start at any byte and
        // needn't be aligned for T.
        std::memcpy(&value, rest.data(), sizeof value);
        rest.remove_prefix(sizeof value);
        return value;
    }

    bool takeFlag() { return take<uint8_t>() != 0; }

    /// A count of things of which each takes at least `leastBytes` of what is left.
    size_t takeCount(size_t leastBytes) {
        const auto count = take<uint64_t>();
        // Dividing what is left avoids the overflow that multiplying a huge count could bring.
        // With 20 bytes left and 4 per element, a count of 5 passes and 6 is refused. The maximum
        // with 1 keeps the divisor from being zero.
        if (count > rest.size() / std::max<size_t>(leastBytes, 1))
            damaged("a count runs past the end");
        return count;
    }

    String takeText() {
        const size_t length = takeCount(1);
        const String text(rest.substr(0, length));
        rest.remove_prefix(length);
        return text;
    }

    // The count is checked before the resize, so a damaged one can't ask for more memory than the
    // bytes that are left would fill. For the same reason the products below can't overflow or run
    // past the end.
    template <Plain T>
    void takeVector(std::vector<T>& values) {
        values.resize(takeCount(sizeof(T)));
        if (!values.empty())
            std::memcpy(values.data(), rest.data(), values.size() * sizeof(T));
        rest.remove_prefix(values.size() * sizeof(T));
    }

    // Without the flag the value stays as it was, so callers pass an optional that is still empty.
    template <class T, class TakeOne>
    void takeOptional(std::optional<T>& value, TakeOne takeOne) {
        if (takeFlag())
            value = takeOne();
    }

    /// An enumeration whose values run from 0 to `last`.
    template <class E>
    E takeEnum(E last) {
        // Compared as a signed 64-bit number, so one check serves signed and unsigned underlying
        // types. An unsigned 64-bit value too large for that turns negative and is refused as
        // well.
        const auto value = static_cast<int64_t>(take<std::underlying_type_t<E>>());
        if (value < 0 || value > static_cast<int64_t>(last))
            damaged("an enumeration is out of range");
        return static_cast<E>(value);
    }

    [[nodiscard]] bool atEnd() const { return rest.empty(); }

private:
    std::string_view rest;
};

// The size is read before the insertion, so the first element gets 0, the next 1 and so on, as in
// the container. The keys are addresses, so the maps hold only while the scene's containers stay
// unchanged.
template <class T>
std::unordered_map<const T*, uint32_t> indexByAddress(const std::deque<T>& elements) {
    std::unordered_map<const T*, uint32_t> indices;
    for (const T& element : elements)
        indices.emplace(&element, static_cast<uint32_t>(indices.size()));
    return indices;
}

// Serves one scene and one call of encode. The numbers of all elements are known from the
// constructor on, so a reference can be written before the element it names.
class SceneEncoder {
public:
    explicit SceneEncoder(const ImportedScene& scene)
        : scene(scene), nodes(indexByAddress(scene.nodes)), meshes(indexByAddress(scene.meshes)),
          materials(indexByAddress(scene.materials)), cameras(indexByAddress(scene.cameras)),
          lights(indexByAddress(scene.lights)), curves(indexByAddress(scene.curves)) {}

    // The order matters to the decoder: materials, cameras, lights and curves come ahead of what
    // refers to them. Nodes and meshes refer to each other, so nodes go first and their mesh
    // numbers are resolved later. Stacks come last, since their tracks name nodes and curves.
    std::string encode(const Affine& conversion) {
        out.put(conversion);
        out.putCount(scene.materials.size());
        for (const ImportedMaterial& material : scene.materials)
            putMaterial(material);
        out.putCount(scene.cameras.size());
        for (const ImportedCamera& camera : scene.cameras)
            putCamera(camera);
        out.putCount(scene.lights.size());
        for (const ImportedLight& light : scene.lights)
            putLight(light);
        out.putCount(scene.curves.size());
        for (const AnimationCurve& curve : scene.curves)
            out.putVector(curve.keys);
        out.putCount(scene.nodes.size());
        for (const ImportedNode& node : scene.nodes)
            putNode(node);
        out.putCount(scene.meshes.size());
        for (const ImportedMesh& mesh : scene.meshes)
            putMesh(mesh);
        out.putCount(scene.stacks.size());
        for (const AnimationStack& stack : scene.stacks)
            putStack(stack);
        // The buffer is a member, so without the move it would be copied. It is used up
        // afterwards.
        return std::move(out.bytes);
    }

private:
    // The element at index 0 becomes 1, which leaves 0 for null. A pointer to something outside
    // the scene's container makes at() throw std::out_of_range instead of yielding a wrong number.
    template <class T>
    static uint32_t reference(const std::unordered_map<const T*, uint32_t>& indices, const T* element) {
        return element ? indices.at(element) + 1 : NONE;
    }

    uint32_t nodeReference(const ImportedNode* node) const {
        if (!node)
            return NO_NODE;
        // The root is tested first, since it isn't in the map and at() would throw for it.
        return node == &scene.root ? ROOT_NODE : nodes.at(node) + FIRST_NODE;
    }

    void putMaterial(const ImportedMaterial& material) {
        out.putText(material.name);
        out.put(material.shading);
        out.putOptional(material.diffuseColor, [&](const Double3& color) { out.put(color); });
        out.putOptional(material.diffuseFactor, [&](double factor) { out.put(factor); });
        out.putOptional(material.diffuseTexture, [&](const ImportedTexture& texture) {
            out.putText(texture.fileName);
            out.put(texture.scale);
            out.putFlag(texture.blackIsTransparent);
        });
        // The four factors have the same type, so a different order in takeMaterial would swap
        // them without an error.
        for (const float factor : {material.emissiveFactor, material.transparencyFactor, material.specularFactor,
                                   material.shininessExponent})
            out.put(factor);
    }

    // Field by field, since a byte of a bool that is neither 0 nor 1 must not reach the engine.
    void putCamera(const ImportedCamera& camera) {
        out.put(camera.projection);
        out.put(camera.aspectMode);
        out.put(camera.aspectWidth);
        out.put(camera.aspectHeight);
        out.put(camera.fieldOfView);
        out.putFlag(camera.autoClipPlanes);
        out.put(camera.nearPlane);
        out.put(camera.farPlane);
    }

    void putLight(const ImportedLight& light) {
        out.put(light.type);
        out.put(light.color);
        out.put(light.decayStart);
        out.put(light.outerAngle);
        out.putFlag(light.castShadows);
    }

    // Children aren't written; the decoder rebuilds them from the parent references. That works
    // only if a parent stands before its children in scene.nodes, as the decoder refuses a parent
    // that comes later.
    void putNode(const ImportedNode& node) {
        out.putText(node.name);
        out.put(node.kind);
        out.put(nodeReference(node.parent));
        out.put(node.rig);
        out.put(node.local);
        out.put(node.geometric);
        // Names a mesh that is written only after all nodes.
        out.put(reference(meshes, node.mesh));
        out.put(reference(cameras, node.camera));
        out.put(reference(lights, node.light));
        out.putCount(node.materials.size());
        for (const ImportedMaterial* material : node.materials)
            out.put(reference(materials, material));
        out.put(nodeReference(node.lookAtTarget));
        out.put(nodeReference(node.upTarget));
    }

    // Values and indices are both written whatever `indexed` says, so the layout depends only on
    // whether the element is present.
    template <class T>
    void putElement(const std::optional<LayerElement<T>>& element) {
        out.putOptional(element, [&](const LayerElement<T>& present) {
            out.put(present.mapping);
            out.putFlag(present.indexed);
            out.putVector(present.values);
            out.putVector(present.indices);
        });
    }

    void putMesh(const ImportedMesh& mesh) {
        out.put(mesh.id);
        out.put(nodeReference(mesh.firstNode));
        out.putVector(mesh.controlPoints);
        out.putVector(mesh.polygonVertices);
        out.putVector(mesh.polygonEnds);
        putElement(mesh.normals);
        putElement(mesh.tangents);
        putElement(mesh.binormals);
        putElement(mesh.colors);
        putElement(mesh.texCoords);
        putElement(mesh.smoothing);
        // These are a layer element like the ones above, unlike a node's materials, which are
        // references.
        putElement(mesh.materials);
        // A skin without clusters stays distinct from no skin: the first is a flag of 1 and a
        // count of 0, the second a flag of 0.
        out.putOptional(mesh.skin, [&](const std::vector<SkinCluster>& clusters) {
            out.putCount(clusters.size());
            for (const SkinCluster& cluster : clusters) {
                out.put(nodeReference(cluster.link));
                out.putOptional(cluster.meshToLink, [&](const Affine& pose) { out.put(pose); });
                out.putVector(cluster.controlPoints);
                out.putVector(cluster.weights);
            }
        });
    }

    void putStack(const AnimationStack& stack) {
        out.putText(stack.name);
        out.put(stack.start);
        out.put(stack.stop);
        out.putCount(stack.layers.size());
        for (const AnimationLayer& layer : stack.layers) {
            out.put(layer.weight);
            out.putFlag(layer.overrides);
            // In the order of the nodes, so that a scene has one encoding.
            std::vector<std::pair<uint32_t, const NodeTrack*>> tracks;
            for (const auto& [node, track] : layer.tracks)
                tracks.emplace_back(nodeReference(node), &track);
            // The pairs compare by reference first, and as each node has its own, the pointers
            // never decide the order.
            std::sort(tracks.begin(), tracks.end());
            out.putCount(tracks.size());
            for (const auto& [node, track] : tracks) {
                out.put(node);
                // No count precedes the channels. The decoder walks those of a new NodeTrack, so
                // their number has to be the same on both sides.
                for (const auto& property : track->channels)
                    for (const NodeTrack::Channel& channel : property) {
                        // Curve and constant are written independently, so a channel may have
                        // either, both or neither.
                        out.put(reference(curves, channel.curve));
                        out.putOptional(channel.constant, [&](double constant) { out.put(constant); });
                    }
                out.putVector(track->orientations);
            }
        }
    }

    const ImportedScene& scene;
    const std::unordered_map<const ImportedNode*, uint32_t> nodes;
    const std::unordered_map<const ImportedMesh*, uint32_t> meshes;
    const std::unordered_map<const ImportedMaterial*, uint32_t> materials;
    const std::unordered_map<const ImportedCamera*, uint32_t> cameras;
    const std::unordered_map<const ImportedLight*, uint32_t> lights;
    const std::unordered_map<const AnimationCurve*, uint32_t> curves;
    Writer out;
};

// Expects an empty scene, since references count from its first element. Elements are only
// appended at the end of deques, which leaves earlier ones in place, so pointers taken along the
// way stay valid.
class SceneDecoder {
public:
    SceneDecoder(std::string_view bytes, ImportedScene& scene) : in(bytes), scene(scene) {}

    void decode() {
        const auto conversion = in.take<Affine>();
        // The count is read once, when the loop starts. Each element takes at least a byte, so a
        // count above the bytes that are left is refused before anything is built.
        for (size_t count = in.takeCount(1); count > 0; --count)
            scene.materials.push_back(takeMaterial());
        for (size_t count = in.takeCount(1); count > 0; --count)
            scene.cameras.push_back(takeCamera());
        for (size_t count = in.takeCount(1); count > 0; --count)
            scene.lights.push_back(takeLight());
        for (size_t count = in.takeCount(1); count > 0; --count)
            takeCurve(scene.curves.emplace_back());
        // The node is in the deque before it is read, so that others can point to it; takeNode
        // allows for this when it looks up the parent.
        for (size_t count = in.takeCount(1); count > 0; --count)
            takeNode(scene.nodes.emplace_back());
        for (size_t count = in.takeCount(1); count > 0; --count)
            takeMesh(scene.meshes.emplace_back());
        for (size_t count = in.takeCount(1); count > 0; --count)
            takeStack(scene.stacks.emplace_back());
        // Left-over bytes mean that the two sides disagree about the layout, even if each value
        // looked valid.
        if (!in.atEnd())
            damaged("there is more after its end");
        // Has to wait for the meshes, and comes before finish, so that finish gets a scene whose
        // links are set.
        attachLinks();
        scene.finish(conversion);
    }

private:
    // The range check can't be fooled by a wrap below zero, since NONE has returned by then.
    template <class T>
    T* element(std::deque<T>& elements, uint32_t reference) {
        if (reference == NONE)
            return nullptr;
        if (reference - 1 >= elements.size())
            damaged("a reference names nothing");
        return &elements[reference - 1];
    }

    /// Only one of the first `available` nodes, so that a parent comes before its children.
    ImportedNode* takeNodeReference(size_t available) { return nodeAt(in.take<uint32_t>(), available); }

    // For meshes and stacks, which are read once all nodes are there and so may name any of them.
    ImportedNode* takeNodeReference() { return takeNodeReference(scene.nodes.size()); }

    ImportedNode* nodeAt(uint32_t reference, size_t available) {
        if (reference == NO_NODE)
            return nullptr;
        if (reference == ROOT_NODE)
            return &scene.root;
        // References 0 and 1 are dealt with above, so the subtraction can't wrap. With 3 nodes
        // available, 2 to 4 name the nodes at 0 to 2, and 5 is refused.
        if (reference - FIRST_NODE >= available)
            damaged("a reference names no node");
        return &scene.nodes[reference - FIRST_NODE];
    }

    ImportedMaterial takeMaterial() {
        ImportedMaterial material;
        material.name = in.takeText();
        // The argument must be the last enumerator of its type. One that is added behind it would
        // be refused here until this line names it; the same holds for the other calls of
        // takeEnum.
        material.shading = in.takeEnum(ShadingModel::Phong);
        in.takeOptional(material.diffuseColor, [&] { return in.take<Double3>(); });
        in.takeOptional(material.diffuseFactor, [&] { return in.take<double>(); });
        in.takeOptional(material.diffuseTexture, [&] {
            ImportedTexture texture;
            texture.fileName = in.takeText();
            texture.scale = in.take<Vector2>();
            texture.blackIsTransparent = in.takeFlag();
            return texture;
        });
        for (float* factor : {&material.emissiveFactor, &material.transparencyFactor, &material.specularFactor,
                              &material.shininessExponent})
            *factor = in.take<float>();
        return material;
    }

    // The enumerations may hold values that they don't name, as in a file.
    ImportedCamera takeCamera() {
        ImportedCamera camera{};
        camera.projection = in.take<ImportedCamera::Projection>();
        camera.aspectMode = in.take<ImportedCamera::AspectMode>();
        camera.aspectWidth = in.take<double>();
        camera.aspectHeight = in.take<double>();
        camera.fieldOfView = in.take<float>();
        camera.autoClipPlanes = in.takeFlag();
        camera.nearPlane = in.take<float>();
        camera.farPlane = in.take<float>();
        return camera;
    }

    ImportedLight takeLight() {
        ImportedLight light{};
        light.type = in.take<ImportedLight::Type>();
        light.color = in.take<Vector3>();
        light.decayStart = in.take<float>();
        light.outerAngle = in.take<float>();
        light.castShadows = in.takeFlag();
        return light;
    }

    void takeCurve(AnimationCurve& curve) {
        in.takeVector(curve.keys);
        // The keys arrive as one block of memory, so their enumerations can only be checked
        // afterwards. A curve without keys passes here and is refused once a channel names it.
        for (const AnimationCurve::Key& key : curve.keys)
            if (static_cast<uint8_t>(key.interpolation) > static_cast<uint8_t>(AnimationCurve::Interpolation::Cubic))
                damaged("a key's interpolation is out of range");
    }

    void takeNode(ImportedNode& node) {
        node.name = in.takeText();
        node.kind = in.takeEnum(NodeKind::Other);
        // The node being read is already counted in the size, so one is taken off. The third node
        // sees a size of 3 and may name the root or the nodes at 0 and 1, but not itself. No cycle
        // of parents can arise this way.
        ImportedNode* parent = takeNodeReference(scene.nodes.size() - 1);
        node.parent = parent;
        // Children end up in the order in which the nodes were sent.
        if (parent)
            parent->children.push_back(&node);
        // Taken as one block, so its enumerations are checked after the fact.
        node.rig = in.take<NodeRig>();
        if (static_cast<uint32_t>(node.rig.order) > static_cast<uint32_t>(RotationOrder::ZYX))
            damaged("a rotation order is out of range");
        if (static_cast<uint32_t>(node.rig.inheritance) > static_cast<uint32_t>(Inheritance::Rrs))
            damaged("an inheritance is out of range");
        node.local = in.take<Affine>();
        node.geometric = in.take<Affine>();
        // Meshes come after the nodes, so a node's is looked up once they are there.
        meshOfNode.push_back(in.take<uint32_t>());
        node.camera = element(scene.cameras, in.take<uint32_t>());
        node.light = element(scene.lights, in.take<uint32_t>());
        for (size_t count = in.takeCount(sizeof(uint32_t)); count > 0; --count) {
            const ImportedMaterial* material = element(scene.materials, in.take<uint32_t>());
            // Camera and light may be null, but an entry in this list may not.
            if (!material)
                damaged("a node names no material");
            node.materials.push_back(material);
        }
        // Targets may come later.
        targetsOfNode.push_back({in.take<uint32_t>(), in.take<uint32_t>()});
    }

    template <class T>
    void takeElement(std::optional<LayerElement<T>>& element) {
        in.takeOptional(element, [&] {
            LayerElement<T> present;
            present.mapping = in.takeEnum(Mapping::Other);
            present.indexed = in.takeFlag();
            in.takeVector(present.values);
            in.takeVector(present.indices);
            return present;
        });
    }

    void takeMesh(ImportedMesh& mesh) {
        mesh.id = in.take<uint32_t>();
        mesh.firstNode = takeNodeReference();
        // The mesh must name a node from the list; neither null nor the root will do.
        if (!mesh.firstNode || mesh.firstNode == &scene.root)
            damaged("a mesh is shown by no node");
        in.takeVector(mesh.controlPoints);
        in.takeVector(mesh.polygonVertices);
        in.takeVector(mesh.polygonEnds);
        // From here on a corner can be used as an index into the control points. A mesh with
        // corners but no control points is refused too.
        for (const uint32_t point : mesh.polygonVertices)
            if (point >= mesh.controlPoints.size())
                damaged("a corner names no control point");
        // Each end is the index just past a polygon's last corner. With 7 corners, the ends 4 and
        // 7 give polygons of 4 and 3 corners, while 4 and 3 or 4 and 8 are refused. Equal
        // neighbours pass, as a polygon without corners.
        uint32_t previousEnd = 0;
        for (const uint32_t end : mesh.polygonEnds) {
            if (end < previousEnd || end > mesh.polygonVertices.size())
                damaged("a polygon ends out of order");
            previousEnd = end;
        }
        takeElement(mesh.normals);
        takeElement(mesh.tangents);
        takeElement(mesh.binormals);
        takeElement(mesh.colors);
        takeElement(mesh.texCoords);
        takeElement(mesh.smoothing);
        takeElement(mesh.materials);
        in.takeOptional(mesh.skin, [&] {
            std::vector<SkinCluster> clusters;
            for (size_t count = in.takeCount(1); count > 0; --count) {
                // The reference is good only until the next emplace_back, which may move the
                // clusters.
                SkinCluster& cluster = clusters.emplace_back();
                cluster.link = takeNodeReference();
                in.takeOptional(cluster.meshToLink, [&] { return in.take<Affine>(); });
                in.takeVector(cluster.controlPoints);
                in.takeVector(cluster.weights);
            }
            return clusters;
        });
    }

    void takeStack(AnimationStack& stack) {
        stack.name = in.takeText();
        stack.start = in.take<int64_t>();
        stack.stop = in.take<int64_t>();
        // Both limits are themselves allowed. The value that was read is compared with each and
        // never negated, which would overflow for the smallest int64_t.
        if (stack.start < -MAX_TICKS || stack.start > MAX_TICKS || stack.stop < -MAX_TICKS || stack.stop > MAX_TICKS)
            damaged("a stack lasts too long");
        for (size_t layers = in.takeCount(1); layers > 0; --layers) {
            AnimationLayer& layer = stack.layers.emplace_back();
            layer.weight = in.take<double>();
            layer.overrides = in.takeFlag();
            for (size_t tracks = in.takeCount(1); tracks > 0; --tracks) {
                // The root is accepted here, so it can have a track too.
                const ImportedNode* node = takeNodeReference();
                if (!node)
                    damaged("a track is for no node");
                // Should a node be named twice, the second track is read into the first one's
                // place; the encoder writes each node once per layer.
                NodeTrack& track = layer.tracks[node];
                for (auto& property : track.channels)
                    for (NodeTrack::Channel& channel : property) {
                        channel.curve = element(scene.curves, in.take<uint32_t>());
                        // Whoever evaluates a channel's curve can count on at least one key.
                        if (channel.curve && channel.curve->keys.empty())
                            damaged("a curve has no key");
                        in.takeOptional(channel.constant, [&] { return in.take<double>(); });
                    }
                in.takeVector(track.orientations);
            }
        }
    }

    /// Meshes and targets may come after the nodes that name them.
    void attachLinks() {
        // Both lists got one entry per node in takeNode, so the same index fits all three. The
        // check at the end leaves a node with at most one of mesh, camera and light: a node of
        // kind Mesh needs a mesh and fails if it has a camera as well.
        for (size_t i = 0; i < scene.nodes.size(); ++i) {
            ImportedNode& node = scene.nodes[i];
            node.mesh = element(scene.meshes, meshOfNode[i]);
            node.lookAtTarget = nodeAt(targetsOfNode[i][0], scene.nodes.size());
            node.upTarget = nodeAt(targetsOfNode[i][1], scene.nodes.size());
            // The readers take a node of such a kind to show one, and a node of no such kind to show none.
            if ((node.kind == NodeKind::Mesh) != (node.mesh != nullptr) ||
                (node.kind == NodeKind::Camera) != (node.camera != nullptr) ||
                (node.kind == NodeKind::Light) != (node.light != nullptr))
                damaged("a node's kind and what it shows disagree");
        }
    }

    Reader in;
    ImportedScene& scene;
    // Runs parallel to scene.nodes and holds references as they were sent, NONE included.
    std::vector<uint32_t> meshOfNode;
    // The look-at target comes first and the up target second, in the order in which they are
    // sent.
    std::vector<std::array<uint32_t, 2>> targetsOfNode;
};

} // namespace

std::string encodeScene(const ImportedScene& scene, const Affine& conversion) {
    return SceneEncoder(scene).encode(conversion);
}

// Pass an empty scene, and drop it when this throws, since it then holds whatever was read up to
// the error.
void decodeScene(std::string_view bytes, ImportedScene& scene) {
    SceneDecoder(bytes, scene).decode();
}

} // namespace Zorvik
