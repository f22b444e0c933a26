#include "loaders/fbx/file/FBX6Translation.h"

#include "loaders/fbx/file/FBXKeys.h"

#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace Zorvik {
namespace {

using Type = FBXValue::Type;

constexpr int64_t ROOT_ID = 0;

FBXValue textValue(std::string_view bytes) {
    return {.type = Type::Text, .bytes = bytes};
}

FBXValue integerValue(int64_t number) {
    return {.type = Type::Integer, .integer = number};
}

FBXValue realValue(double number) {
    return {.type = Type::Real, .real = number};
}

FBXRecord* childOf(FBXRecord& parent, std::string_view name) {
    for (FBXRecord& child : parent.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

/// An object's class and name, from "Class::Name", or "Name\0\1Class" as binary files may have it.
struct ObjectKey {
    std::string_view className;
    std::string_view name;

    auto operator<=>(const ObjectKey&) const = default;
};

ObjectKey keyOf(std::string_view full) {
    if (const size_t end = full.find(std::string_view("\0\1", 2)); end != full.npos)
        return {full.substr(end + 2), full.substr(0, end)};
    if (const size_t separator = full.find("::"); separator != full.npos)
        return {full.substr(0, separator), full.substr(separator + 2)};
    return {{}, full};
}

/// Connections name the scene's root, which is no object of the file.
constexpr ObjectKey ROOT_KEY = {"Model", "Scene"};

/// Older names of properties that the scene reads under newer ones.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> RENAMED_PROPERTIES = {{
    {"Cone angle", "OuterAngle"},
    {"AspectW", "AspectWidth"},
    {"AspectH", "AspectHeight"},
}};

/// "Property: name, type, flags, values" becomes "P: name, type, label, flags, values".
FBXRecord translateProperties(FBXRecord* properties60) {
    constexpr size_t LABEL = 2;
    FBXRecord properties70{.name = "Properties70", .values = {}, .children = {}};
    if (!properties60)
        return properties70;
    properties70.children = std::move(properties60->children);
    std::map<std::string_view, FBXValue*> names;
    for (FBXRecord& property : properties70.children) {
        property.name = "P";
        if (property.values.size() >= LABEL)
            property.values.insert(property.values.begin() + LABEL, textValue(""));
        if (!property.values.empty())
            names.try_emplace(property.text(), &property.values.front());
    }
    for (const auto& [older, newer] : RENAMED_PROPERTIES)
        if (const auto found = names.find(older); found != names.end() && !names.contains(newer))
            found->second->bytes = newer;
    return properties70;
}

/// Takes the properties out of an object's records.
FBXRecord takeProperties(FBXRecord& object) {
    FBXRecord properties = translateProperties(childOf(object, "Properties60"));
    std::erase_if(object.children, [](const FBXRecord& child) { return child.name == "Properties60"; });
    return properties;
}

/// The slot that a layer gives each polygon, where it has one slot for all polygons or one for each. Without a layer,
/// every polygon is in slot 0.
class PolygonSlots {
public:
    PolygonSlots() = default;
    PolygonSlots(const FBXRecord& layer, std::string_view slotsName)
        : slots(layer[slotsName].array<int32_t>()), allSame(layer["MappingInformationType"].text() == "AllSame"),
          hasLayer(true) {}

    /// How many polygons the layer tells apart.
    [[nodiscard]] size_t polygonCount() const { return allSame ? std::min<size_t>(slots.size(), 1) : slots.size(); }

    /// -1 for none.
    [[nodiscard]] int32_t at(size_t polygon) const {
        if (!hasLayer)
            return 0;
        const size_t index = allSame ? 0 : polygon;
        return index < slots.size() ? slots[index] : -1;
    }

private:
    std::vector<int32_t> slots;
    bool allSame = false;
    bool hasLayer = false;
};

/// What an object of the file is, as far as its connections go.
enum class ObjectClass { Root, Node, MeshNode, Material, Texture, Skin, Other, Ignored };

} // namespace

class FBX6Translator {
public:
    explicit FBX6Translator(FBX6Translation& translation) : translation(translation) {}

    void translate(FBXRecord& fbx6) {
        FBXRecord* objectsIn = childOf(fbx6, "Objects");
        FBXRecord* connectionsIn = childOf(fbx6, "Connections");
        if (!objectsIn || !connectionsIn)
            throw ImportError(concat("The file has no ", objectsIn ? "Connections" : "Objects", " section"));

        // Version 6.1 keeps the settings among the objects, and 6.0 has none, so that the defaults hold.
        FBXRecord* settings = childOf(fbx6, "GlobalSettings");
        if (!settings)
            settings = childOf(*objectsIn, "GlobalSettings");
        if (settings)
            translation.document.children.push_back(
                {.name = "GlobalSettings", .values = {}, .children = {takeProperties(*settings)}});

        for (FBXRecord& object : objectsIn->children)
            translateObject(object);
        for (const FBXRecord& connection : connectionsIn->children)
            translateConnection(connection);
        connectLayeredTextures();
        if (FBXRecord* takes = childOf(fbx6, "Takes"))
            for (FBXRecord& take : takes->children)
                if (take.name == "Take")
                    translateTake(take);

        translation.document.children.push_back(std::move(objects));
        translation.document.children.push_back(std::move(connections));
    }

private:
    int64_t newId(ObjectClass objectClass) {
        classes.push_back(objectClass);
        return static_cast<int64_t>(classes.size()) - 1;
    }

    /// What a connection, or a take, asks of an object that it names: which end it is at, its kind and property, and
    /// the class of the object at the other end or the take's name.
    struct Role {
        bool isSource;
        std::string_view kind;
        std::string_view property;
        std::string_view other;

        auto operator<=>(const Role&) const = default;
    };

    /// The id of an object that the file names, or -1. Several objects may have one name, and then the file can't
    /// tell which of them it means. The first that names the name in a role means the first of them, the next the
    /// second, and so on, since exporters write the connections of objects in the order of the objects; once each has
    /// had its turn, the last. As the target of a connection, the scene's name always means the root.
    int64_t idOf(std::string_view full, const Role& role) {
        const ObjectKey key = keyOf(full);
        const auto found = ids.find(key);
        if (found == ids.end())
            return -1;
        std::span<const int64_t> named = found->second;
        if (key == ROOT_KEY && !role.isSource)
            return ROOT_ID;
        if (key == ROOT_KEY && named.size() > 1)
            named = named.subspan(1);
        if (named.size() == 1)
            return named.front();
        size_t& turn = turns[{key, role}];
        return named[std::min(turn++, named.size() - 1)];
    }

    std::string_view store(std::string bytes) { return translation.storage.emplace_back(std::move(bytes)); }

    template <class T>
    FBXValue arrayValue(const std::vector<T>& elements) {
        constexpr char LETTERS[] = {std::is_floating_point_v<T> ? 'f' : 'i', std::is_floating_point_v<T> ? 'd' : 'l'};
        const std::string_view bytes =
            store({reinterpret_cast<const char*>(elements.data()), elements.size() * sizeof(T)});
        return {.type = Type::RawArray,
                .elementType = LETTERS[sizeof(T) == 8],
                .count = static_cast<uint32_t>(elements.size()),
                .bytes = bytes};
    }

    FBXRecord& addObject(std::string_view type, int64_t id, std::string_view full, std::string_view subtype) {
        return objects.children.emplace_back(
            FBXRecord{.name = type, .values = {integerValue(id), textValue(full), textValue(subtype)}, .children = {}});
    }

    void connect(std::string_view kind, int64_t source, int64_t target, std::string_view property = {}) {
        FBXRecord& connection = connections.children.emplace_back(FBXRecord{
            .name = "C", .values = {textValue(kind), integerValue(source), integerValue(target)}, .children = {}});
        if (!property.empty())
            connection.values.push_back(textValue(property));
    }

    static ObjectClass classOf(const FBXRecord& object) {
        const std::string_view type = object.name;
        const std::string_view subtype = object.text(1);
        if (type == "Model")
            return subtype == "Mesh" ? ObjectClass::MeshNode : ObjectClass::Node;
        if (type == "Material")
            return ObjectClass::Material;
        if (type == "Texture")
            return ObjectClass::Texture;
        if (type == "Deformer" && subtype == "Skin")
            return ObjectClass::Skin;
        return type == "Deformer" || type == "Geometry" ? ObjectClass::Other : ObjectClass::Ignored;
    }

    void translateObject(FBXRecord& object) {
        const ObjectClass objectClass = classOf(object);
        const std::string_view full = object.text(0);
        if (objectClass == ObjectClass::Ignored)
            return;
        const int64_t id = newId(objectClass);
        ids[keyOf(full)].push_back(id);
        const std::string_view subtype = object.text(1);
        FBXRecord properties = takeProperties(object);
        if (object.name != "Model") {
            object.children.push_back(std::move(properties));
            addObject(object.name, id, full, subtype).children = std::move(object.children);
            return;
        }

        if (subtype == "Mesh") {
            const int64_t geometry = newId(ObjectClass::Other);
            geometryOf.emplace(id, geometry);
            geometryRecords.emplace(id, objects.children.size());
            addObject("Geometry", geometry, full, subtype).children = std::move(object.children);
            connect("OO", geometry, id);
        } else if (!subtype.empty()) {
            const int64_t attribute = newId(ObjectClass::Other);
            FBXRecord& record = addObject("NodeAttribute", attribute, full, subtype);
            if (subtype == "Camera" || subtype == "Light")
                record.children.push_back(properties);
            connect("OO", attribute, id);
        }
        addObject("Model", id, full, subtype).children.push_back(std::move(properties));
    }

    void translateConnection(const FBXRecord& connection) {
        const std::string_view kind = connection.text(0);
        const std::string_view property = connection.text(3);
        const int64_t source = idOf(connection.text(1), {true, kind, property, keyOf(connection.text(2)).className});
        int64_t target = idOf(connection.text(2), {false, kind, property, keyOf(connection.text(1)).className});
        if (source < 0 || target < 0)
            return;
        const ObjectClass sourceClass = classes[static_cast<size_t>(source)];
        const ObjectClass targetClass = classes[static_cast<size_t>(target)];
        const bool isPlain = kind == "OO";
        if (isPlain && sourceClass == ObjectClass::Texture && targetClass == ObjectClass::MeshNode) {
            layeredTextures[target].push_back(source);
            return;
        }
        // Such a texture has its place, which is the diffuse texture only if the property says so.
        if (sourceClass == ObjectClass::Texture && targetClass == ObjectClass::Material && !property.empty())
            channelTextures.insert(source);
        // In the order, and of the kinds, in which the node takes its materials, since polygons name them by place.
        if ((isPlain || kind == "OP") && sourceClass == ObjectClass::Material && targetClass == ObjectClass::MeshNode)
            materialsOf[target].push_back(source);
        // A skin deforms the mesh, which is no object of its own here.
        if (sourceClass == ObjectClass::Skin && geometryOf.contains(target))
            target = geometryOf.at(target);
        connect(kind, source, target, property);
    }

    /// Textures that a mesh's layers name instead of a material's colour serve as the diffuse textures of those of
    /// the mesh's materials that have none. A polygon's texture goes with its material; without a layer that says
    /// which texture a polygon has, the first one serves them all. A texture that the file connects to a channel of
    /// a material serves only there.
    void connectLayeredTextures() {
        for (const auto& [mesh, textures] : layeredTextures) {
            const std::vector<int64_t>& materials = materialsOf[mesh];
            const FBXRecord& geometry = objects.children[geometryRecords.at(mesh)];
            std::vector<bool> isLayered(textures.size());
            for (size_t texture = 0; texture < textures.size(); ++texture)
                isLayered[texture] = !channelTextures.contains(textures[texture]);
            const std::vector<int64_t> textureOfMaterial = pairTextures(geometry, materials.size(), isLayered);
            for (size_t material = 0; material < materials.size(); ++material)
                if (textureOfMaterial[material] >= 0)
                    connect("OP", textures[static_cast<size_t>(textureOfMaterial[material])], materials[material],
                            "DiffuseColor");
        }
    }

    /// For each of a mesh's materials, the index of the first of its layered textures that a polygon of that material
    /// shows, or -1. The layer counts every texture of the mesh.
    static std::vector<int64_t> pairTextures(const FBXRecord& geometry, size_t materialCount,
                                             const std::vector<bool>& isLayered) {
        const auto textureCount = static_cast<int64_t>(isLayered.size());
        const FBXRecord* textureLayer = geometry.find("LayerElementTexture");
        if (!textureLayer) {
            const auto first = std::ranges::find(isLayered, true);
            return std::vector<int64_t>(materialCount, first == isLayered.end() ? -1 : first - isLayered.begin());
        }
        std::vector<int64_t> pairs(materialCount, -1);
        const PolygonSlots textureSlots(*textureLayer, "TextureId");
        const FBXRecord* materialLayer = geometry.find("LayerElementMaterial");
        const PolygonSlots materialSlots = materialLayer ? PolygonSlots(*materialLayer, "Materials") : PolygonSlots();
        const size_t polygons = std::max(textureSlots.polygonCount(), materialSlots.polygonCount());
        for (size_t polygon = 0; polygon < polygons; ++polygon) {
            const int32_t material = materialSlots.at(polygon);
            const int32_t texture = textureSlots.at(polygon);
            if (material >= 0 && static_cast<size_t>(material) < materialCount && texture >= 0 &&
                texture < textureCount && isLayered[static_cast<size_t>(texture)] &&
                pairs[static_cast<size_t>(material)] < 0)
                pairs[static_cast<size_t>(material)] = texture;
        }
        return pairs;
    }

    FBXRecord timeProperty(std::string_view name, int64_t ticks) {
        return {.name = "P",
                .values = {textValue(name), textValue("KTime"), textValue("Time"), textValue(""), integerValue(ticks)},
                .children = {}};
    }

    void translateTake(const FBXRecord& take) {
        const int64_t stack = newId(ObjectClass::Other);
        const FBXRecord* span = take.find("LocalTime");
        if (!span)
            span = &take["ReferenceTime"];
        FBXRecord& stackRecord =
            addObject("AnimationStack", stack, store(concat("AnimStack::", take.text()).c_str()), "");
        stackRecord.children.push_back(
            {.name = "Properties70",
             .values = {},
             .children = {timeProperty("LocalStart", span->integer(0)), timeProperty("LocalStop", span->integer(1))}});
        const int64_t layer = newId(ObjectClass::Other);
        addObject("AnimationLayer", layer, "AnimLayer::BaseLayer", "");
        connect("OO", layer, stack);

        for (const FBXRecord& animated : take.children) {
            const int64_t node = animated.name == "Model" ? idOf(animated.text(), {true, "Take", {}, take.text()}) : -1;
            if (node < 0 || (classes[static_cast<size_t>(node)] != ObjectClass::Node &&
                             classes[static_cast<size_t>(node)] != ObjectClass::MeshNode))
                continue;
            for (const FBXRecord& group : animated.children)
                if (group.name == "Channel" && group.text() == "Transform")
                    for (const FBXRecord& channel : group.children)
                        translateChannel(channel, layer, node);
        }
    }

    void translateChannel(const FBXRecord& channel, int64_t layer, int64_t node) {
        constexpr std::array<std::pair<std::string_view, std::string_view>, 3> PROPERTIES = {
            {{"T", "Lcl Translation"}, {"R", "Lcl Rotation"}, {"S", "Lcl Scaling"}}};
        constexpr std::array<std::pair<std::string_view, std::string_view>, 3> AXES = {
            {{"X", "d|X"}, {"Y", "d|Y"}, {"Z", "d|Z"}}};
        const auto property =
            std::ranges::find(PROPERTIES, channel.text(), &std::pair<std::string_view, std::string_view>::first);
        if (channel.name != "Channel" || property == PROPERTIES.end())
            return;

        const int64_t curveNode = newId(ObjectClass::Other);
        FBXRecord properties{.name = "Properties70", .values = {}, .children = {}};
        for (const FBXRecord& axisChannel : channel.children) {
            const auto axis =
                std::ranges::find(AXES, axisChannel.text(), &std::pair<std::string_view, std::string_view>::first);
            if (axisChannel.name != "Channel" || axis == AXES.end())
                continue;
            if (const FBXRecord* fallback = axisChannel.find("Default"))
                properties.children.push_back({.name = "P",
                                               .values = {textValue(axis->second), textValue("Number"), textValue(""),
                                                          textValue("A"), realValue(fallback->real())},
                                               .children = {}});
            FBXKeys keys = readFBX6Keys(axisChannel);
            if (keys.times.empty())
                continue;
            const int64_t curve = newId(ObjectClass::Other);
            addObject("AnimationCurve", curve, "AnimCurve::", "").children = {
                {.name = "KeyTime", .values = {arrayValue(std::exchange(keys.times, {}))}, .children = {}},
                {.name = "KeyValueFloat", .values = {arrayValue(std::exchange(keys.values, {}))}, .children = {}},
                {.name = "KeyAttrFlags", .values = {arrayValue(keys.flags)}, .children = {}},
                {.name = "KeyAttrDataFloat", .values = {arrayValue(keys.data)}, .children = {}},
                {.name = "KeyAttrRefCount", .values = {arrayValue(keys.runLengths)}, .children = {}}};
            connect("OP", curve, curveNode, axis->second);
        }
        addObject("AnimationCurveNode", curveNode, "AnimCurveNode::", "").children.push_back(std::move(properties));
        connect("OO", curveNode, layer);
        connect("OP", curveNode, node, property->second);
    }

    FBX6Translation& translation;
    FBXRecord objects{.name = "Objects", .values = {}, .children = {}};
    FBXRecord connections{.name = "Connections", .values = {}, .children = {}};

    /// By id.
    std::vector<ObjectClass> classes = {ObjectClass::Root};
    // Not hashed, because the file chooses the names and could make them all collide.
    /// The ids of the objects of each name, in the order of the file.
    std::map<ObjectKey, std::vector<int64_t>> ids = {{ROOT_KEY, {ROOT_ID}}};
    /// How many have named a name shared by several objects, in each role.
    std::map<std::pair<ObjectKey, Role>, size_t> turns;
    std::map<int64_t, int64_t> geometryOf;
    /// The index in `objects` of the geometry of each mesh node.
    std::map<int64_t, size_t> geometryRecords;
    std::map<int64_t, std::vector<int64_t>> layeredTextures;
    std::set<int64_t> channelTextures;
    std::map<int64_t, std::vector<int64_t>> materialsOf;
};

FBX6Translation::FBX6Translation(FBXRecord&& fbx6) {
    FBX6Translator(*this).translate(fbx6);
}

} // namespace Zorvik
