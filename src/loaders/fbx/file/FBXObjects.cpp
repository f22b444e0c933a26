/*
 * Turns the record of one FBX object at a time into the scene's own structure for it, such as a
 * node, mesh, material or animation curve. Settings are looked up by name through FBXProperties,
 * which asks the object first, then its class's template, and then falls back on the caller's
 * default. Bulk data such as vertices and keys comes from child records, which FBXRecord::array
 * decodes and the helpers here repack. Absent records read as zero or empty, so a sparse object
 * still loads, while contradictory data, such as a corner without its control point, throws an
 * ImportError.
 */
#include "loaders/fbx/file/FBXObjects.h"

#include "loaders/fbx/LoadBudget.h"
#include "loaders/fbx/file/FBXKeys.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Zorvik {
namespace {

/// A property's name, type, label and flags come ahead of its value.
constexpr size_t PROPERTY_VALUE = 4;

// Names and paths are copied to everything that is connected to their object, which takes a few bytes of the file.
constexpr size_t MAX_NAME_LENGTH = 1024;
/// No longer path can be opened.
constexpr size_t MAX_PATH_LENGTH = 4096;

std::string_view propertyName(const FBXRecord* property) {
    return property->text();
}

/// A binary file has the class after the name, a text file before it.
std::string_view withoutClass(std::string_view full) {
    // The length is given because the separator starts with a zero byte, at which a plain C string
    // would end. "Cube\0\1Model" becomes "Cube".
    if (const size_t end = full.find(std::string_view("\0\1", 2)); end != full.npos)
        return full.substr(0, end);
    // The first separator counts, so "Model::left::arm" keeps "left::arm".
    const size_t separator = full.find("::");
    return separator == full.npos ? full : full.substr(separator + 2);
}

// A property that neither the object nor its template has gives the enumerator of value 0.
template <class Enum>
Enum enumProperty(const FBXProperties& properties, std::string_view name) {
    return static_cast<Enum>(static_cast<int32_t>(properties.integer(name)));
}

/// Charges the load, if there is one, with what the parse builds from an array that it has decoded, since both are held
/// at once.
void chargeCopy(uint64_t bytes) {
    if (LoadBudget* load = LoadBudget::current())
        load->takeBytes(bytes);
}

/// Packs each `WIDTH` numbers of an array into a `T`. An incomplete last one is dropped.
template <class T, size_t WIDTH>
std::vector<T> readTuples(const FBXRecord& record) {
    const std::vector<float> numbers = record.array<float>();
    // Seven floats read as three-part vectors make two tuples, so 24 bytes are charged and the
    // seventh float is dropped.
    chargeCopy(numbers.size() / WIDTH * sizeof(T));
    std::vector<T> tuples(numbers.size() / WIDTH);
    for (size_t i = 0; i < tuples.size(); ++i) {
        std::array<float, WIDTH> tuple;
        std::copy_n(&numbers[i * WIDTH], WIDTH, tuple.begin());
        // The bit cast compiles only if T is exactly WIDTH floats without padding, so a changed
        // vector type is noticed at once.
        tuples[i] = std::bit_cast<T>(tuple);
    }
    return tuples;
}

// Several spellings mean the same mapping. A missing record reads as an empty word and so ends up
// as Other, like an unknown one.
Mapping readMapping(std::string_view word) {
    if (word == "ByVertice" || word == "ByVertex" || word == "ByControlPoint")
        return Mapping::ByControlPoint;
    if (word == "ByPolygonVertex")
        return Mapping::ByPolygonVertex;
    if (word == "ByPolygon")
        return Mapping::ByPolygon;
    return word == "AllSame" ? Mapping::AllSame : Mapping::Other;
}

// Reads one layer of per-corner, per-point or per-polygon data. A null record gives nullopt, which
// keeps an absent layer apart from one that is there but empty. The indices aren't compared with
// the number of values here.
template <class T>
std::optional<LayerElement<T>> readElement(const FBXRecord* record, std::string_view valuesName,
                                           std::string_view indicesName) {
    if (!record)
        return std::nullopt;
    LayerElement<T> element;
    element.mapping = readMapping((*record)["MappingInformationType"].text());
    element.indexed = (*record)["ReferenceInformationType"].text() == "IndexToDirect";
    // Integers must not go through readTuples, whose bit cast would turn a smoothing value of 1
    // into 1065353216, the bits of the float 1.0.
    if constexpr (std::is_integral_v<T>)
        element.values = (*record)[valuesName].template array<T>();
    else
        element.values = readTuples<T, sizeof(T) / sizeof(float)>((*record)[valuesName]);
    // A layer that isn't indexed leaves the indices empty, and its values are then in the order of
    // the mapping itself.
    if (element.indexed)
        element.indices = (*record)[indicesName].template array<int32_t>();
    return element;
}

// Unlike in the other layers, the "Materials" array holds indices and not values, so the values
// stay empty and the indices are read whatever the reference type says. Both "Index" and
// "IndexToDirect" count as indexed.
std::optional<LayerElement<int32_t>> readMaterialElement(const FBXRecord* record) {
    if (!record)
        return std::nullopt;
    return LayerElement<int32_t>{.mapping = readMapping((*record)["MappingInformationType"].text()),
                                 .indexed = (*record)["ReferenceInformationType"].text().starts_with("Index"),
                                 .values = {},
                                 .indices = (*record)["Materials"].array<int32_t>()};
}

// Splits the flat list of corners into polygons. The last corner of a polygon is stored as its
// bitwise complement, which unlike a minus sign can also mark control point 0, as -1. So 0, 1, 2,
// -4 gives the corners 0, 1, 2, 3 and the end 4. The mesh's control points must have been read
// before, since each index is checked against their number.
void readPolygons(const FBXRecord& record, ImportedMesh& mesh) {
    const std::vector<int32_t> indices = record.array<int32_t>();
    chargeCopy(indices.size() * sizeof(uint32_t) + indices.size() / 3 * sizeof(uint32_t));
    mesh.polygonVertices.reserve(indices.size());
    // One end for three corners is an estimate that fits triangles. Larger polygons need less, and
    // shorter ones make the vector grow.
    mesh.polygonEnds.reserve(indices.size() / 3);
    for (const int32_t index : indices) {
        const bool endsPolygon = index < 0;
        const auto controlPoint = static_cast<uint32_t>(endsPolygon ? ~index : index);
        if (controlPoint >= mesh.controlPoints.size())
            throw ImportError(concat("A polygon uses control point ", controlPoint, ", which its mesh doesn't have"));
        mesh.polygonVertices.push_back(controlPoint);
        // An end is the position just past the polygon's last corner. A polygon therefore starts
        // where the one before it ended, and the first at 0.
        if (endsPolygon)
            mesh.polygonEnds.push_back(static_cast<uint32_t>(mesh.polygonVertices.size()));
    }
}

/// Text files hold these floats as the integers with the same bits, though older ones print them as they are. Small
/// integers can't be bits, since those would be denormal; but packed weights are bits whatever their size.
std::vector<float> readKeyData(const FBXRecord& record, const std::vector<int32_t>& flags) {
    // The bits of the smallest normal float, 2 to the power of -126, read as an integer: 8388608.
    constexpr double SMALLEST_NORMAL_BITS = 0x800000;
    const bool isText = !record.values.empty() && record.values.front().type == FBXValue::Type::TextArray;
    if (!isText)
        return record.array<float>();
    // A double holds each 32-bit pattern exactly. Read as a float, 1051372203, the bits of about
    // 0.3333, would be rounded to a multiple of 64 and come out as another number.
    const std::vector<double> numbers = record.array<double>();
    std::vector<float> data(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        const double number = numbers[i];
        // The data comes in groups of KEY_DATA_SIZE numbers, and each group shares its position
        // with one entry of the flags.
        const size_t run = i / KEY_DATA_SIZE;
        // The weights' slot holds packed weights unless the run's flags say tension, continuity
        // and bias, in which case it is treated like the other slots. A group beyond the last flag
        // has no packed weights either.
        const bool isWeights =
            i % KEY_DATA_SIZE == KEY_WEIGHTS && run < flags.size() && !(flags[run] & KeyFlags::TENSION_CONTINUITY_BIAS);
        // The limit lets through patterns printed as signed or as unsigned integers. A NaN fails
        // the first comparison and an infinity the second, so neither reaches the integer casts
        // below.
        const bool isWhole = number == std::trunc(number) && std::abs(number) <= UINT32_MAX;
        const bool isBits = isWhole && (isWeights || std::abs(number) >= SMALLEST_NORMAL_BITS);
        // The way through int64_t makes a negative number wrap round to its bits, where a direct
        // cast from double to uint32_t would be undefined. -1082130432 becomes 0xBF800000, which
        // is -1.0.
        data[i] = isBits ? std::bit_cast<float>(static_cast<uint32_t>(static_cast<int64_t>(number)))
                         : static_cast<float>(number);
    }
    return data;
}

} // namespace

// Keeps pointers into the object's children and to the template, so both must outlive this and the
// children must not move. A property without a value is left out, which lets the template's one
// show through.
FBXProperties::FBXProperties(const FBXRecord& object, const FBXProperties* classTemplate) : inherited(classTemplate) {
    for (const FBXRecord& property : object["Properties70"].children)
        if (property.values.size() > PROPERTY_VALUE)
            own.push_back(&property);
    // Stable, so that properties of one name stay in the file's order and the binary search in
    // find lands on the first of them.
    std::ranges::stable_sort(own, {}, propertyName);
}

// Goes from the object to its template, and on to that one's own template if it has one. Null
// means that none of them has the property.
const FBXRecord* FBXProperties::find(std::string_view name) const {
    const auto found = std::ranges::lower_bound(own, name, {}, propertyName);
    if (found != own.end() && propertyName(*found) == name)
        return *found;
    return inherited ? inherited->find(name) : nullptr;
}

// The fallback stands in for a property that is missing altogether. One that is there but holds a
// text reads as 0.
int64_t FBXProperties::integer(std::string_view name, int64_t fallback) const {
    const FBXRecord* property = find(name);
    return property ? property->integer(PROPERTY_VALUE) : fallback;
}

double FBXProperties::real(std::string_view name, double fallback) const {
    const FBXRecord* property = find(name);
    return property ? property->real(PROPERTY_VALUE) : fallback;
}

// The fallback replaces the whole triple and not single numbers: a property with one number gives
// that number and two zeros.
Double3 FBXProperties::triple(std::string_view name, const Double3& fallback) const {
    const FBXRecord* property = find(name);
    if (!property)
        return fallback;
    return {property->real(PROPERTY_VALUE), property->real(PROPERTY_VALUE + 1), property->real(PROPERTY_VALUE + 2)};
}

// The object's id is its first value and its name the second. The length is measured after the
// class has been cut off, and a name that is too long is refused instead of shortened.
String objectName(const FBXRecord& object) {
    const std::string_view name = withoutClass(object.text(1));
    if (name.size() > MAX_NAME_LENGTH)
        throw ImportError(
            concat("The name of object ", object.integer(), " is longer than ", uint64_t{MAX_NAME_LENGTH}, " bytes"));
    return name;
}

// The setting is in centimetres, so 2.54 gives 0.0254. Zero, infinities, NaNs and denormal numbers
// are refused along with negative ones, since readConversion needs a scale that isn't zero.
double readMetresPerUnit(const FBXProperties& settings) {
    const double centimetres = settings.real("UnitScaleFactor", 1.0);
    if (!std::isnormal(centimetres) || centimetres < 0.0)
        throw ImportError("The file's unit is not a length");
    return centimetres / 100.0;
}

// Goes through the engine's axes X, Y and Z and asks which of the file's axes supplies each, and
// with what sign. With the defaults and a unit of one centimetre, the file's (x, y, z) becomes
// (0.01x, -0.01z, 0.01y).
Affine readConversion(const FBXProperties& settings) {
    // The front axis points at the viewer, and so against the engine's +Y.
    constexpr struct {
        std::string_view axis, sign;
        int64_t defaultAxis;
        double direction;
    } ENGINE_AXES[] = {{"CoordAxis", "CoordAxisSign", 0, 1.0},
                       {"FrontAxis", "FrontAxisSign", 2, -1.0},
                       {"UpAxis", "UpAxisSign", 1, 1.0}};

    const double scale = readMetresPerUnit(settings);
    // Starts with zero axes, so that an axis that isn't zero any more is known to be taken.
    Affine conversion = Affine::scaling({});
    for (size_t i = 0; i < 3; ++i) {
        const auto& [axisName, signName, defaultAxis, direction] = ENGINE_AXES[i];
        // A negative number turns into a huge unsigned one, so the one comparison with 2 refuses
        // it too.
        const auto axis = static_cast<size_t>(settings.integer(axisName, defaultAxis));
        if (axis > 2 || conversion.axes[axis] != Double3{})
            throw ImportError("The file's axes are not three different ones");
        conversion.axes[axis][i] = direction * (settings.integer(signName, 1) < 0 ? -scale : scale);
    }
    return conversion;
}

// Builds the node's placement as a rig, whose fixed parts stand before, between and after the
// animated translation, rotation and scaling. Pivots and offsets are folded into those parts once,
// so that another pose needs nothing but other values for the three.
ImportedNode readNode(const FBXRecord& object, const FBXProperties& properties) {
    // Each number of the placement within what a float holds, or else the property's default where it is no number.
    const auto triple = [&](std::string_view name, const Double3& fallback = {}) {
        const Double3 read = properties.triple(name, fallback);
        return Double3{withinFloatRange(read[0], fallback[0]), withinFloatRange(read[1], fallback[1]),
                       withinFloatRange(read[2], fallback[2])};
    };
    const auto move = [&](std::string_view name) { return Affine::translation(triple(name)); };
    const auto turn = [&](std::string_view name) { return Affine::rotation(triple(name)); };
    const Affine rotationPivot = move("RotationPivot");
    const Affine scalingPivot = move("ScalingPivot");
    // Exporters leave pre and post rotation and an order on nodes whose rotation isn't active. They wait there for it
    // to be turned on, and until then the angles turn about X, Y and Z in that order.
    const bool rotationIsActive =
        properties.integer("RotationActive") == 1 && properties.integer("RotationSpaceForLimitOnly") == 0;
    // Unsigned, so that a negative number is too large as well. An order or inheritance outside
    // its enumeration leaves the rig's default in place.
    const auto order = static_cast<uint64_t>(properties.integer("RotationOrder"));
    const auto inheritance = static_cast<uint64_t>(properties.integer("InheritType", 1));

    ImportedNode node;
    node.name = objectName(object);
    NodeRig& rig = node.rig;
    rig.rest = {triple("Lcl Translation"), triple("Lcl Rotation"), triple("Lcl Scaling", {1, 1, 1})};
    if (rotationIsActive && order <= static_cast<uint64_t>(RotationOrder::ZYX))
        rig.order = static_cast<RotationOrder>(order);
    if (inheritance <= static_cast<uint64_t>(Inheritance::Rrs))
        rig.inheritance = static_cast<Inheritance>(inheritance);
    const Affine preRotation = rotationIsActive ? turn("PreRotation") : Affine();
    const Affine postRotation = rotationIsActive ? turn("PostRotation") : Affine();
    rig.beforeRotation = move("RotationOffset") * rotationPivot * preRotation;
    // Inverting the product also reverses it: the post rotation is undone first in the chain and
    // the rotation pivot after it. Then come the scaling offset and pivot, and afterScaling takes
    // the scaling pivot back out.
    rig.beforeScaling = (rotationPivot * postRotation).inverse() * move("ScalingOffset") * scalingPivot;
    rig.afterScaling = scalingPivot.inverse();
    // Has to come last of the rig's steps, because it composes the parts set above.
    node.local = rig.compose(rig.rest);
    // Kept apart from the local transform, since in FBX it moves what is attached to the node but
    // not the node's children.
    node.geometric = move("GeometricTranslation") * turn("GeometricRotation") *
                     Affine::scaling(triple("GeometricScaling", {1, 1, 1}));
    return node;
}

ImportedMesh readMesh(const FBXRecord& object) {
    ImportedMesh mesh;
    mesh.id = static_cast<uint32_t>(object.integer());
    mesh.controlPoints = readTuples<Vector3, 3>(object["Vertices"]);
    // Relies on the control points read just before. The other way round, the first corner would
    // be refused.
    readPolygons(object["PolygonVertexIndex"], mesh);
    // Here and below, find returns the first record of its name, so of several UV sets the first
    // is used.
    mesh.normals = readElement<Vector3>(object.find("LayerElementNormal"), "Normals", "NormalsIndex");
    mesh.tangents = readElement<Vector3>(object.find("LayerElementTangent"), "Tangents", "TangentsIndex");
    mesh.binormals = readElement<Vector3>(object.find("LayerElementBinormal"), "Binormals", "BinormalsIndex");
    mesh.colors = readElement<Color>(object.find("LayerElementColor"), "Colors", "ColorIndex");
    mesh.texCoords = readElement<Vector2>(object.find("LayerElementUV"), "UV", "UVIndex");
    mesh.smoothing = readElement<int32_t>(object.find("LayerElementSmoothing"), "Smoothing", "SmoothingIndex");
    mesh.materials = readMaterialElement(object.find("LayerElementMaterial"));
    return mesh;
}

// Control points and weights are parallel lists, and both are empty if the records are missing.
// The transform is stored as four rows of four numbers with the translation in the last row, so
// numbers 3, 7, 11 and 15 are dropped. If there aren't exactly 16, meshToLink keeps its default.
SkinCluster readCluster(const FBXRecord& object) {
    SkinCluster cluster;
    cluster.controlPoints = object["Indexes"].array<int32_t>();
    cluster.weights = object["Weights"].array<float>();
    // Despite its name this is not the mesh's own transform: the link's inverse is already in it.
    if (const std::vector<double> m = object["Transform"].array<double>(); m.size() == 16)
        cluster.meshToLink =
            Affine{{{{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}}}, {m[12], m[13], m[14]}};
    return cluster;
}

// Letter case doesn't count. A missing record is an empty word and gives Other.
ShadingModel readShadingModel(const FBXRecord& object) {
    const String word = String(object["ShadingModel"].text()).getLowerCase();
    return word == "phong" ? ShadingModel::Phong : word == "lambert" ? ShadingModel::Lambert : ShadingModel::Other;
}

// Phong and Lambert materials get the default grey of 0.8 and a factor of 1 even if the file gives
// neither. For another shading model the two fields are set only if the object or its template has
// them, so its diffuse values aren't made up.
ImportedMaterial readMaterial(const FBXRecord& object, const FBXProperties& properties) {
    ImportedMaterial material;
    material.name = objectName(object);
    material.shading = readShadingModel(object);
    const bool isStandard = material.shading != ShadingModel::Other;
    if (isStandard || properties.has("DiffuseColor"))
        material.diffuseColor = properties.triple("DiffuseColor", {0.8, 0.8, 0.8});
    if (isStandard || properties.has("DiffuseFactor"))
        material.diffuseFactor = properties.real("DiffuseFactor", 1.0);
    material.emissiveFactor = static_cast<float>(properties.real("EmissiveFactor", 1.0));
    material.transparencyFactor = static_cast<float>(properties.real("TransparencyFactor"));
    material.specularFactor = static_cast<float>(properties.real("SpecularFactor", material.specularFactor));
    material.shininessExponent = static_cast<float>(properties.real("ShininessExponent", material.shininessExponent));
    return material;
}

ImportedTexture readTexture(const FBXRecord& object, const FBXProperties& properties) {
    constexpr int64_t ALPHA_FROM_BLACK = 2;

    // Each setting has a property and an older record. Exporters write either or both.
    Double3 scale = properties.triple("Scaling", {1, 1, 1});
    // Looks at the object's own properties without the template. A template that lists a default
    // scaling would otherwise hide the older record.
    if (const FBXRecord* record = object.find("ModelUVScaling"); record && !FBXProperties(object).has("Scaling"))
        scale = {record->real(0), record->real(1), 1.0};
    const FBXRecord* alphaSource = object.find("Texture_Alpha_Source");
    // A path that is too long is cut, not refused as a name is. For transparency the older record
    // wins over the property if it exists.
    return {.fileName = object["FileName"].text().substr(0, MAX_PATH_LENGTH),
            .scale = {scale[0], scale[1]},
            .blackIsTransparent = alphaSource ? alphaSource->text().ends_with("Black")
                                              : properties.integer("AlphaSource") == ALPHA_FROM_BLACK};
}

// The clip planes are lengths and are converted to metres: with centimetres, the defaults of 10
// and 4000 become 0.1 and 40. The property "AutoComputeClipPanes" is spelt like this in FBX files,
// so a corrected name would not be found.
ImportedCamera readCamera(const FBXProperties& properties, double metresPerUnit) {
    return {.projection = enumProperty<ImportedCamera::Projection>(properties, "CameraProjectionType"),
            .aspectMode = enumProperty<ImportedCamera::AspectMode>(properties, "AspectRatioMode"),
            .aspectWidth = properties.real("AspectWidth", 320.0),
            .aspectHeight = properties.real("AspectHeight", 200.0),
            .fieldOfView = static_cast<float>(properties.real("FieldOfView", 25.115)),
            .autoClipPlanes = properties.integer("AutoComputeClipPanes") != 0,
            .nearPlane = static_cast<float>(properties.real("NearPlane", 10.0) * metresPerUnit),
            .farPlane = static_cast<float>(properties.real("FarPlane", 4000.0) * metresPerUnit)};
}

// The decay start is the one length here and is converted to metres; the angle is passed on as it
// is.
ImportedLight readLight(const FBXProperties& properties, double metresPerUnit) {
    return {.type = enumProperty<ImportedLight::Type>(properties, "LightType"),
            .color = toVector3(properties.triple("Color", {1, 1, 1})),
            .decayStart = static_cast<float>(properties.real("DecayStart") * metresPerUnit),
            .outerAngle = static_cast<float>(properties.real("OuterAngle", 45.0)),
            .castShadows = properties.integer("CastShadows") != 0};
}

// The layers stay empty, since which ones belong to a stack isn't in its own record. The start and
// stop are limited separately and aren't put in order.
AnimationStack readStack(const FBXRecord& object, const FBXProperties& properties) {
    return {.name = objectName(object),
            .start = std::clamp(properties.integer("LocalStart"), -MAX_TICKS, MAX_TICKS),
            .stop = std::clamp(properties.integer("LocalStop"), -MAX_TICKS, MAX_TICKS),
            .layers = {},
            .refusal = {}};
}

// Weights are percentages, so 25 becomes 0.25. A muted layer gets 0 whatever its weight says.
AnimationLayer readLayer(const FBXProperties& properties) {
    return {.weight = properties.integer("Mute") ? 0.0 : properties.real("Weight", 100.0) / 100.0,
            .overrides = properties.integer("BlendMode") != 0,
            .tracks = {}};
}

AnimationCurve readCurve(const FBXRecord& object) {
    FBXKeys keys{.times = object["KeyTime"].array<int64_t>(),
                 .values = object["KeyValueFloat"].array<float>(),
                 .runLengths = object["KeyAttrRefCount"].array<int32_t>(),
                 .flags = object["KeyAttrFlags"].array<int32_t>(),
                 .data = {}};
    if (keys.times.size() != keys.values.size())
        throw ImportError("An animation curve doesn't have one value for each key");
    // The flags must have been decoded by now, because they decide which of these numbers are
    // packed weights.
    keys.data = readKeyData(object["KeyAttrDataFloat"], keys.flags);
    return makeCurve(std::move(keys));
}

} // namespace Zorvik
