/*
 * Builds the scene from a document of FBX 7 records. It first gathers the property templates, then
 * turns each object record into an entry under its id, and then applies the connections, which
 * hand both ends to the `Connector` overload for their types. Clusters, curve nodes and layers
 * wait in the builder until every connection is known; `assemble` then moves or copies their
 * contents into the meshes and stacks. Finishing the scene comes last. Objects refer to each other
 * by pointer throughout, so their containers must not move elements as they grow.
 */
#include "loaders/fbx/file/FBXImport.h"

#include "loaders/fbx/file/FBXKeys.h"
#include "loaders/fbx/file/FBXObjects.h"

#include <cmath>
#include <map>
#include <variant>

namespace Zorvik {
namespace {

// The objects that the scene keeps inside others. They are gathered here first, since connections come in any order.

struct Attribute {
    NodeKind kind;
    // At most one of these pointers is set, the one that the kind calls for; skeletons, nulls and
    // other kinds have none.
    ImportedMesh* mesh = nullptr;
    const ImportedCamera* camera = nullptr;
    const ImportedLight* light = nullptr;
};

// The mesh stays null until a connection leads to a geometry. Clusters point to the skin itself,
// so they can join it before or after that.
struct Skin {
    ImportedMesh* mesh = nullptr;
};

// The content is moved into the mesh by `assemble`, so the link has to be set before then.
struct Cluster {
    SkinCluster content;
    const Skin* skin = nullptr;
};

struct Layer {
    AnimationLayer content;
    AnimationStack* stack = nullptr;
};

/// The three channels of one property of one node, on one layer.
struct CurveNode {
    std::array<NodeTrack::Channel, 3> channels;
    Layer* layer = nullptr;
    const ImportedNode* node = nullptr;
    // An index into `PROPERTY_NAMES`, which means something only once `node` is set.
    size_t property = 0;
    String refusal; ///< Why a curve of it could not be read.
};

using FileObject = std::variant<std::monostate, ImportedNode*, Attribute, Skin, Cluster*, ImportedMaterial*,
                                ImportedTexture, AnimationStack*, Layer*, CurveNode*, AnimationCurve*>;

using Names = std::array<std::string_view, 3>;
// The order matters: the place of a name is the index of its property in a track, so "Lcl
// Rotation" is 1.
constexpr Names PROPERTY_NAMES = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"};
// Likewise the place is the axis: "d|Z" is channel 2.
constexpr Names CHANNEL_NAMES = {"d|X", "d|Y", "d|Z"};

std::optional<size_t> indexOf(const Names& names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    return std::nullopt;
}

/// What it means to connect one object to another, or to that one's `property`. Where an object has room for one
/// connection of a kind, the first counts.
struct Connector {
    void operator()(ImportedNode* child, ImportedNode* parent) const {
        if (property == "LookAtProperty") {
            parent->lookAtTarget = child;
        } else if (property == "UpVectorProperty") {
            parent->upTarget = child;
        } else if (property.empty() && !child->parent) {
            // Both directions are set together, so a node is listed as a child by one parent at
            // most, however many the file connects it to.
            child->parent = parent;
            parent->children.push_back(child);
        }
    }

    void operator()(Attribute& attribute, ImportedNode* node) const {
        // `None` means that the node has no attribute yet. Even an attribute of kind `Other` takes
        // the place, and later ones are ignored.
        if (node->kind != NodeKind::None || !property.empty())
            return;
        node->kind = attribute.kind;
        node->mesh = attribute.mesh;
        node->camera = attribute.camera;
        node->light = attribute.light;
        // Several nodes may show one mesh; this keeps the first that was connected.
        if (attribute.mesh && !attribute.mesh->firstNode)
            attribute.mesh->firstNode = node;
    }

    // Materials are kept in the order of their connections, repeats included, because polygons
    // name them by place.
    void operator()(ImportedMaterial* material, ImportedNode* node) const { node->materials.push_back(material); }

    void operator()(ImportedTexture& texture, ImportedMaterial* material) const {
        // The texture is not moved from, so it can serve further materials.
        if (property == "DiffuseColor" && !material->diffuseTexture)
            material->diffuseTexture = texture;
    }

    void operator()(Skin& skin, Attribute& attribute) const {
        // Pairs one skin with one mesh: whichever of the two is already taken, the connection is
        // dropped.
        if (skin.mesh || !attribute.mesh || attribute.mesh->skin)
            return;
        skin.mesh = attribute.mesh;
        // Creates the empty list that `assemble` appends the clusters to.
        skin.mesh->skin.emplace();
    }

    void operator()(Cluster* cluster, Skin& skin) const {
        if (cluster->skin)
            return;
        cluster->skin = &skin;
        // Listed even if the skin has no mesh yet, since that connection may come later.
        clusterOrder.push_back(cluster);
    }

    void operator()(ImportedNode* link, Cluster* cluster) const {
        if (!cluster->content.link && property.empty())
            cluster->content.link = link;
    }

    void operator()(Layer* layer, AnimationStack* stack) const {
        if (layer->stack)
            return;
        layer->stack = stack;
        layerOrder.push_back(layer);
    }

    void operator()(CurveNode* curveNode, Layer* layer) const { curveNode->layer = layer; }

    void operator()(CurveNode* curveNode, ImportedNode* node) const {
        // A curve node for some other property gets no node here, and `assemble` passes over it.
        if (const std::optional<size_t> index = indexOf(PROPERTY_NAMES, property)) {
            curveNode->node = node;
            curveNode->property = *index;
        }
    }

    void operator()(AnimationCurve* curve, CurveNode* curveNode) const {
        const std::optional<size_t> axis = indexOf(CHANNEL_NAMES, property);
        // A refusal is noted for the whole curve node. A curve without keys is left out, so that
        // the channel keeps its constant.
        if (axis && !curve->refusal.isEmpty())
            curveNode->refusal = curve->refusal;
        else if (axis && !curve->keys.empty())
            curveNode->channels[*axis].curve = curve;
    }

    // Takes the pairs of types that have no overload above, and ignores them. Where both fit
    // equally well, the overloads that aren't templates win.
    void operator()(auto&, auto&) const {}

    std::string_view property;
    // References to the builder's lists, which is why the const operators can append to them.
    std::vector<Cluster*>& clusterOrder;
    std::vector<Layer*>& layerOrder;
};

class SceneBuilder {
public:
    SceneBuilder(const FBXRecord& document, ImportedScene& scene)
        : document(document), scene(scene), settings(document["GlobalSettings"]) {}

    void build() {
        for (const FBXRecord& objectType : document["Definitions"].children)
            for (const FBXRecord& record : objectType.children)
                if (record.name == "PropertyTemplate")
                    templates.try_emplace(record.text(), record);

        const FBXRecord& objectRecords = section("Objects");
        const FBXRecord& connections = section("Connections");
        objects.emplace(ROOT_ID, &scene.root);
        // Tested before reading, because `readObject` adds to the scene even if the entry were
        // then refused. An object with the root's id 0 is skipped too.
        for (const FBXRecord& record : objectRecords.children)
            if (!objects.contains(record.integer()))
                objects.emplace(record.integer(), readObject(record));
        for (const FBXRecord& connection : connections.children)
            connect(connection);

        // All connections must be in by now, since this moves contents out of the clusters and
        // layers.
        assemble();
        scene.finish(readConversion(settings));
    }

private:
    static constexpr int64_t ROOT_ID = 0;

    const FBXRecord& section(std::string_view name) const {
        const FBXRecord* record = document.find(name);
        if (!record)
            throw ImportError(concat("The file has no ", name, " section"));
        return *record;
    }

    FBXProperties propertiesOf(const FBXRecord& object, std::string_view className) const {
        const auto found = templates.find(className);
        return FBXProperties(object, found == templates.end() ? nullptr : &found->second);
    }

    // Chooses the reader by the record's name and, for some, its third value. What outlives the
    // builder goes into the scene, while helpers stay in the builder. An unknown type gives an
    // empty entry, which holds its id but connects to nothing.
    FileObject readObject(const FBXRecord& record) {
        const std::string_view type = record.name;
        const std::string_view subtype = record.text(2);
        if (type == "Model")
            return &scene.nodes.emplace_back(readNode(record, propertiesOf(record, "FbxNode")));
        if (type == "Geometry" || type == "NodeAttribute")
            return readAttribute(record, subtype);
        if (type == "Deformer" && subtype == "Skin")
            return Skin();
        if (type == "Deformer" && subtype == "Cluster")
            return &clusters.emplace_back(Cluster{readCluster(record)});
        if (type == "Material")
            return &scene.materials.emplace_back(readMaterial(record, propertiesOf(record, materialClass(record))));
        if (type == "Texture")
            return readTexture(record, propertiesOf(record, "FbxFileTexture"));
        if (type == "AnimationStack")
            return &scene.stacks.emplace_back(readStack(record, propertiesOf(record, "FbxAnimStack")));
        if (type == "AnimationLayer")
            return &layers.emplace_back(Layer{readLayer(propertiesOf(record, "FbxAnimLayer"))});
        if (type == "AnimationCurveNode")
            return readCurveNode(FBXProperties(record));
        if (type == "AnimationCurve")
            return readCurveOrRefusal(record);
        return {};
    }

    /// A curve that can't be read spoils the stacks that play it, but nothing else.
    AnimationCurve* readCurveOrRefusal(const FBXRecord& record) {
        try {
            // `readCurve` runs before the element is added, so a failure leaves no half-made curve
            // behind. The handler then adds an empty one, whose refusal travels through its curve
            // node to the stack.
            return &scene.curves.emplace_back(readCurve(record));
        } catch (const ImportError& error) {
            AnimationCurve& curve = scene.curves.emplace_back();
            curve.refusal = error.what();
            return &curve;
        }
    }

    Attribute readAttribute(const FBXRecord& record, std::string_view subtype) {
        if (subtype == "Mesh")
            return {.kind = NodeKind::Mesh, .mesh = &scene.meshes.emplace_back(readMesh(record))};
        if (subtype == "Camera") {
            scene.cameras.push_back(readCamera(propertiesOf(record, "FbxCamera"), readMetresPerUnit(settings)));
            return {.kind = NodeKind::Camera, .camera = &scene.cameras.back()};
        }
        if (subtype == "Light") {
            scene.lights.push_back(readLight(propertiesOf(record, "FbxLight"), readMetresPerUnit(settings)));
            return {.kind = NodeKind::Light, .light = &scene.lights.back()};
        }
        if (subtype == "LimbNode" || subtype == "Limb" || subtype == "Root")
            return {NodeKind::Skeleton};
        return {subtype == "Null" ? NodeKind::Null : NodeKind::Other};
    }

    /// A file has a template for just one class of materials, which then serves Lambert and Phong alike.
    std::string_view materialClass(const FBXRecord& material) const {
        constexpr std::string_view LAMBERT = "FbxSurfaceLambert";
        constexpr std::string_view PHONG = "FbxSurfacePhong";
        switch (readShadingModel(material)) {
        // If the file's one template is "FbxSurfacePhong", a Lambert material takes its defaults
        // from that. With neither template, `propertiesOf` finds none and passes null.
        case ShadingModel::Lambert: return templates.contains(LAMBERT) ? LAMBERT : PHONG;
        case ShadingModel::Phong: return templates.contains(PHONG) ? PHONG : LAMBERT;
        default: return "FbxSurfaceMaterial";
        }
    }

    CurveNode* readCurveNode(const FBXProperties& properties) {
        CurveNode& curveNode = curveNodes.emplace_back();
        for (size_t axis = 0; axis < CHANNEL_NAMES.size(); ++axis) {
            // One that is no number is none, and leaves the node's own value.
            const double value = properties.real(CHANNEL_NAMES[axis], NAN);
            if (!std::isnan(value))
                curveNode.channels[axis].constant = withinFloatRange(value);
        }
        return &curveNode;
    }

    void connect(const FBXRecord& connection) {
        const std::string_view kind = connection.text(0);
        const auto source = objects.find(connection.integer(1));
        const auto target = objects.find(connection.integer(2));
        // The root may be a target but not a source, so no connection can give it a parent. Ids
        // that no object has are passed over.
        if ((kind != "OO" && kind != "OP") || source == objects.end() || target == objects.end() ||
            source->first == ROOT_ID)
            return;
        std::visit(Connector{connection.text(3), clusterOrder, layerOrder}, source->second, target->second);
    }

    void assemble() {
        // Goes by the order of the connections, and each cluster listed has a skin. Those whose
        // skin never met a mesh are dropped.
        for (Cluster* cluster : clusterOrder)
            if (ImportedMesh* mesh = cluster->skin->mesh)
                mesh->skin->push_back(std::move(cluster->content));
        for (const CurveNode& curveNode : curveNodes) {
            if (!curveNode.layer || !curveNode.node)
                continue;
            // Has to happen before the layers are moved below, or the tracks would go into emptied
            // layers.
            curveNode.layer->content.tracks[curveNode.node].channels[curveNode.property] = curveNode.channels;
            // The stack keeps the first refusal it gets. A layer without a stack has nowhere to
            // report one.
            if (!curveNode.refusal.isEmpty() && curveNode.layer->stack && curveNode.layer->stack->refusal.isEmpty())
                curveNode.layer->stack->refusal = curveNode.refusal;
        }
        // Layers that were never connected to a stack aren't listed, and so don't reach the scene.
        for (Layer* layer : layerOrder)
            layer->stack->layers.push_back(std::move(layer->content));
    }

    const FBXRecord& document;
    ImportedScene& scene;
    const FBXProperties settings;
    // Not hashed, because the file chooses the keys and could make them all collide.
    std::map<std::string_view, FBXProperties> templates;
    // Skins are held here by value and pointed to by clusters, which a map allows, as its entries
    // stay where they are.
    std::map<int64_t, FileObject> objects;

    // Deques, since adding at the end leaves the pointers to earlier elements valid.
    std::deque<Cluster> clusters;
    std::deque<Layer> layers;
    std::deque<CurveNode> curveNodes;
    std::vector<Cluster*> clusterOrder;
    std::vector<Layer*> layerOrder;
};

} // namespace

void importFBX(const FBXRecord& document, ImportedScene& scene) {
    SceneBuilder(document, scene).build();
}

} // namespace Zorvik
