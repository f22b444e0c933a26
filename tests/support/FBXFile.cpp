/*
 * Builds FBX scenes in memory as trees of records and serializes them as text or binary, for FBX 7
 * and FBX 6. `FBXFile` collects objects under numeric ids and joins them by connections;
 * `sections` assembles these into the top-level records just before writing. `FBX6File` holds
 * finished sections instead, whose objects refer to each other by name. Both go through
 * `TextWriter` or `BinaryWriter`, which walk the same records recursively. The assorted files at
 * the end describe one scene in both generations, so that a change to one usually needs its
 * counterpart in the other.
 */
#include "support/FBXFile.h"

#include "support/SampleFiles.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <sstream>

namespace Zorvik::Test {
namespace {

using Record = FBXFile::Record;

// Each property becomes a "P" record of four texts followed by its numbers. {"PreRotation", {0,
// 90, 0}} gives "PreRotation", "Vector3D", "", "A", 0, 90, 0; a list of any length but three is
// labelled "Number".
Record propertyList(const FBXFile::Properties& properties) {
    Record list{"Properties70"};
    for (const auto& [name, numbers] : properties) {
        Record property{"P", {name, numbers.size() == 3 ? "Vector3D" : "Number", "", "A"}};
        property.values.insert(property.values.end(), numbers.begin(), numbers.end());
        list.children.push_back(std::move(property));
    }
    return list;
}

/// The integers one after the other, each as wide as its type.
std::string inOrder(bool bigEndian, std::integral auto... values) {
    std::string bytes = littleEndian(values...);
    // Reverses each integer within its own bytes and leaves their order alone. The 32-bit values 1
    // and 2 become 00 00 00 01 00 00 00 02; reversing the whole string would swap them too.
    if (bigEndian) {
        size_t at = 0;
        for (const size_t size : {sizeof values...}) {
            std::reverse(bytes.begin() + long(at), bytes.begin() + long(at + size));
            at += size;
        }
    }
    return bytes;
}

// Writes records as FBX text into `out`. The caller sets the stream's precision and writes the
// leading comment line before the first record.
struct TextWriter {
    /// FBX 6 breaks long lists into lines that begin with a comma.
    static constexpr size_t LIST_LINE = 16;

    void write(const Record& record) {
        out << record.name << ": ";
        for (const Record::Value& value : record.values) {
            // Comparing addresses tells the first value from an equal one further on, so that only
            // the first goes without a comma.
            out << (&value == record.values.data() ? "" : ", ");
            std::visit([this](const auto& content) { writeValue(content); }, value);
        }
        // A record without values gets braces even when it has no children, so an empty section
        // still reads as a block. One with values and no children ends with its line.
        // `BinaryWriter::write` decides by the same condition.
        if (record.values.empty() || !record.children.empty()) {
            out << " {\n";
            for (const Record& child : record.children)
                write(child);
            out << '}';
        }
        out << '\n';
    }

    // Takes the integers, the doubles and single letters; a letter such as 'Y' comes out bare,
    // without quotation marks. Texts, arrays and zeros have closer overloads below.
    void writeValue(auto number) { out << number; }
    // As exporters do, a text file writes a quotation mark within a text as "&quot;".
    void writeValue(const std::string& text) {
        out << '"';
        for (const char c : text)
            c == '"' ? out << "&quot;" : out << c;
        out << '"';
    }

    template <class T>
    void writeValue(const std::vector<T>& array) {
        // The FBX 6 form has neither a count nor braces. The 18 coordinates of the leg's points
        // take two lines, the second beginning with a comma before element 16.
        if (plainLists) {
            for (size_t i = 0; i < array.size(); ++i)
                out << (i == 0 ? "" : i % LIST_LINE == 0 ? "\n," : ",") << array[i];
            return;
        }
        // The FBX 7 form states the count first: three elements 0, 1, -3 give "*3 {", then "a:
        // 0,1,-3", then "}".
        out << '*' << array.size() << " {\na: ";
        for (const T& element : array)
            out << (&element == array.data() ? "" : ",") << element;
        out << "\n}";
    }

    // The stated count leaves out `beyond`, so an array can hold more elements than it announces.
    // With a count of 2 and 1 beyond, "*2" is followed by "0,0,0".
    void writeValue(FBXFile::Zeros zeros) {
        out << '*' << zeros.count << " {\na: ";
        for (uint32_t i = 0; i < zeros.count + zeros.beyond; ++i)
            out << (i == 0 ? "0" : ",0");
        out << "\n}";
    }

    // Chooses between the FBX 6 and the FBX 7 form of arrays. `out` has an initializer of its own,
    // so callers name just this one.
    bool plainLists;
    std::ostringstream out = {};
};

// Writes records as binary FBX. `out` must hold the file from its very first byte, because the end
// offsets in the record headers are taken from its size.
struct BinaryWriter {
    void writeList(const FBXFile::Records& records) {
        for (const Record& record : records)
            write(record);
        // A header of zeros with an empty name closes the list: 13 bytes with 32-bit fields, 25
        // with 64-bit ones. Without it a reader couldn't tell where the nested records stop.
        out += header(0, 0, 0) + '\0';
    }

    // The three fields take 12 bytes, or 24 when `wide`, whatever their values are. `write` relies
    // on this when it puts the real numbers over the zeros.
    [[nodiscard]] std::string header(uint64_t end, uint64_t valueCount, uint64_t valueBytes) const {
        return wide ? inOrder(form.bigEndian, end, valueCount, valueBytes)
                    : inOrder(form.bigEndian, uint32_t(end), uint32_t(valueCount), uint32_t(valueBytes));
    }

    void write(const Record& record) {
        const size_t start = out.size();
        // The sizes aren't known until the values and children are written, so zeros hold their
        // place. The name's length takes a single byte, which limits names to 255 bytes.
        out += header(0, 0, 0) + char(record.name.size()) + record.name;
        const size_t valuesStart = out.size();
        for (const Record::Value& value : record.values)
            std::visit([this](const auto& content) { writeValue(content); }, value);
        // Measured before the children are written, since the header's third field counts the
        // bytes of the values alone.
        const size_t valueBytes = out.size() - valuesStart;
        if (record.values.empty() || !record.children.empty())
            writeList(record.children);
        // The end is an offset from the start of the file, not a length, and includes the nested
        // list with its closing header. The replacement is as long as the zeros were, so nothing
        // after it moves.
        const std::string sizes = header(out.size(), record.values.size(), valueBytes);
        out.replace(start, sizes.size(), sizes);
    }

    void writeValue(int32_t number) { out += 'I' + inOrder(form.bigEndian, number); }
    void writeValue(int64_t number) { out += 'L' + inOrder(form.bigEndian, number); }
    // The bits go through an integer of the same width so that `inOrder` can turn their bytes
    // round for a big-endian file.
    void writeValue(double number) { out += 'D' + inOrder(form.bigEndian, std::bit_cast<uint64_t>(number)); }
    void writeValue(char letter) { out += std::string("C") + letter; }

    void writeValue(std::string text) {
        // Binary files put the class behind the name, with the bytes 0 and 1 between them.
        // "Model::Hip" becomes "Hip", 0, 1, "Model", which is 10 bytes again. The split is at the
        // first "::", and a text without one stays as it is.
        if (const size_t at = text.find("::"); at != text.npos && form.classAfterName)
            text = text.substr(at + 2) + '\0' + '\1' + text.substr(0, at);
        out += 'S' + inOrder(form.bigEndian, uint32_t(text.size())) + text;
    }

    template <class T>
    void writeValue(const std::vector<T>& array) {
        using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
        std::string bytes;
        for (const T& element : array)
            bytes += inOrder(form.bigEndian, std::bit_cast<Bits>(element));
        // The letter follows from the element type: 'i' for 32-bit and 'l' for 64-bit integers,
        // 'f' for float and 'd' for double. The bytes are in the file's order already, before any
        // packing.
        writeArray((std::is_integral_v<T> ? "il" : "fd")[sizeof(T) == 8], array.size(), std::move(bytes));
    }

    void writeValue(FBXFile::Zeros zeros) {
        // These elements take one byte each. The count is widened before the addition, so the sum
        // can't wrap at 32 bits.
        writeArray('b', zeros.count, std::string(size_t{zeros.count} + zeros.beyond, '\0'));
    }

    // The one place where an array's head is laid out: the type letter, the number of elements, 1
    // or 0 for compressed or plain, and the number of bytes stored. `count` stays that of the
    // elements, however many bytes they pack into.
    void writeArray(char type, size_t count, std::string bytes) {
        if (form.compress) {
            // The most that the packed bytes can need, as zlib demands of the buffer. `compress2`
            // then overwrites `size` with what it used, and the rest is cut off below.
            uLongf size = compressBound(bytes.size());
            std::string packed(size, '\0');
            compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                      bytes.size(), bytes.size() > MOST_BYTES_TO_PACK_QUICKLY ? Z_BEST_COMPRESSION : Z_BEST_SPEED);
            bytes = packed.substr(0, size);
        }
        out += type;
        out += inOrder(form.bigEndian, uint32_t(count), uint32_t(form.compress), uint32_t(bytes.size())) + bytes;
    }

    /// Larger arrays are packed as tightly as deflating can.
    static constexpr size_t MOST_BYTES_TO_PACK_QUICKLY = size_t{1} << 24;

    // Whether header fields have 64 bits, as they do from version 7500 on. The members are
    // initialized by position in `binaryFile`, so their order matters.
    bool wide;
    BinaryForm form;
    std::string out;
};

// Starts the output with 27 bytes: a signature of 22, one for the byte order and four for the
// version. The signature's length is given because it contains a zero, where a plain literal would
// end. As `out` begins with them, the first record starts at offset 27, and later offsets count
// them too.
std::string binaryFile(const FBXFile::Records& sections, uint32_t version, const BinaryForm& form) {
    BinaryWriter writer{version >= 7500, form,
                        std::string("Kaydara FBX Binary  \0\x1A", 22) + char(form.bigEndian) +
                            inOrder(form.bigEndian, version)};
    writer.writeList(sections);
    // A member isn't moved by a plain return, and these files can be large.
    return std::move(writer.out);
}

} // namespace

// Makes the records of a mesh's geometry. `points` holds three coordinates per point. `corners`
// lists point indices, the last of each polygon as its complement: {0, 1, ~2} is stored as 0, 1,
// -3, and the negative number ends the triangle.
FBXFile::Records FBXFile::polygons(Reals points, Ints corners, Records elements) {
    Records geometry = {{"Vertices", {std::move(points)}}, {"PolygonVertexIndex", {std::move(corners)}}};
    Record layer{"Layer", {0}};
    for (Record& element : elements) {
        // The layer refers to an element by its record name and the index 0, which matches the 0
        // that `element` and `materialSlots` give as value. The name has to be copied before the
        // element is moved on the next line.
        layer.children.push_back({"LayerElement", {}, {{"Type", {element.name}}, {"TypedIndex", {0}}}});
        geometry.push_back(std::move(element));
    }
    // The elements have been moved out one by one, but the vector still has its size, so this asks
    // whether any were given. A mesh without elements gets no layer.
    if (!elements.empty())
        geometry.push_back(layer);
    return geometry;
}

// A right triangle in the plane z = 0 with its corners at the origin, (1, 0, 0) and (0, 1, 0).
FBXFile::Records FBXFile::triangle(Records elements) {
    return polygons({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, ~2}, std::move(elements));
}

// Makes a layer element, whose record names derive from `kind`: "Normal" gives "Normals" and
// "NormalsIndex", "UV" gives "UV" and "UVIndex". Without indices the values are used directly, in
// the order of the mapping; with them, each index picks a value.
Record FBXFile::element(const std::string& kind, const std::string& mapping, Record::Value values, Ints indices) {
    const std::string valuesName = kind == "UV" || kind == "Smoothing" ? kind : kind + "s";
    Record record{"LayerElement" + kind, {0}};
    record.children = {{"MappingInformationType", {mapping}},
                       {"ReferenceInformationType", {indices.empty() ? "Direct" : "IndexToDirect"}},
                       {valuesName, {std::move(values)}}};
    // "Color" breaks the pattern: its values are "Colors", but its indices are "ColorIndex".
    if (!indices.empty())
        record.children.push_back({(kind == "Color" ? kind : valuesName) + "Index", {std::move(indices)}});
    return record;
}

// A single slot holds for the whole mesh. Any other number of slots is read as one per polygon, so
// {0, 1} gives the first polygon slot 0 and the second slot 1.
Record FBXFile::materialSlots(Ints slots) {
    return {"LayerElementMaterial",
            {0},
            {{"MappingInformationType", {slots.size() == 1 ? "AllSame" : "ByPolygon"}},
             {"ReferenceInformationType", {"IndexToDirect"}},
             {"Materials", {slots}}}};
}

// Adds the defaults of an object type, which go into the "Definitions" section apart from the
// objects themselves.
void FBXFile::addTemplate(const std::string& type, const std::string& className, const Properties& properties) {
    definitions.push_back({"ObjectType", {type}, {{"PropertyTemplate", {className}, {propertyList(properties)}}}});
}

// Appends an object and returns its id. Ids count up from 1 in the order of the calls, which
// `skin` depends on. The name is stored with its class in front, as in "Material::Skin"; a binary
// form may turn the two round.
FBXFile::Id FBXFile::add(const std::string& type, const std::string& name, const std::string& subtype,
                         const Properties& properties, Records children) {
    const Id id = std::ssize(objects) + 1;
    children.push_back(propertyList(properties));
    objects.push_back({type, {id, type + "::" + name, subtype}, std::move(children)});
    return id;
}

// Joins source to target, the child first. A connection to the object as a whole is "OO"; one to a
// property of it is "OP" and carries the property's name as a fourth value.
void FBXFile::connect(Id source, Id target, const std::string& property) {
    connections.push_back({"C", {property.empty() ? "OO" : "OP", source, target}});
    if (!property.empty())
        connections.back().values.emplace_back(property);
}

// Adds a model and connects it to its parent. A kind such as "Camera" also gets an attribute
// object, which takes the next id and holds `attributeProperties`; with an empty kind these are
// ignored.
FBXFile::Id FBXFile::node(const std::string& kind, const std::string& name, Id parent, const Properties& properties,
                          const Properties& attributeProperties) {
    const Id id = add("Model", name, kind, properties);
    connect(id, parent);
    if (!kind.empty())
        connect(add("NodeAttribute", name, kind, attributeProperties), id);
    return id;
}

FBXFile::Id FBXFile::bone(const std::string& name, Id parent, const Properties& properties) {
    return node("LimbNode", name, parent, properties);
}

// The empty kind keeps `node` from adding an attribute, so the geometry's id is the node's plus
// one. `skin` finds the geometry by that, and nothing may be added between the two.
FBXFile::Id FBXFile::mesh(const std::string& name, Records geometry, Id parent, const Properties& properties) {
    const Id id = node("", name, parent, properties);
    connect(add("Geometry", "", "Mesh", {}, std::move(geometry)), id);
    return id;
}

// The material is connected to the mesh's node, not to its geometry.
FBXFile::Id FBXFile::material(Id meshNode, const std::string& name, const std::string& shading,
                              const Properties& properties) {
    const Id id = add("Material", name, "", properties, {{"ShadingModel", {shading}}});
    connect(id, meshNode);
    return id;
}

FBXFile::Id FBXFile::texture(Id material, const std::string& fileName, Records textureSettings) {
    // The file name comes after the given settings, so they stand before it in the record.
    textureSettings.push_back({"FileName", {fileName}});
    const Id id = add("Texture", "", "", {}, std::move(textureSettings));
    connect(id, material, "DiffuseColor");
    return id;
}

FBXFile::Id FBXFile::skin(Id meshNode) {
    const Id id = add("Deformer", "", "Skin");
    // A skin deforms the geometry rather than the node, and `mesh` gave the geometry the id after
    // the node's. `meshNode` therefore has to come from `mesh`.
    connect(id, meshNode + 1);
    return id;
}

// Binds points to a link, the weights matching the points by position. The link is taken to be
// unrotated at `linkPosition`, which needs three coordinates, so the matrix only moves by their
// negatives: a link at (0, 100, 0) gives a last row of 0, -100, 0, 1.
void FBXFile::cluster(Id skin, Id link, Ints points, Reals weights, const Reals& linkPosition) {
    const Reals meshToLink = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -linkPosition[0], -linkPosition[1], -linkPosition[2],
                              1};
    const Id id =
        add("Deformer", "", "Cluster", {},
            {{"Indexes", {std::move(points)}}, {"Weights", {std::move(weights)}}, {"Transform", {meshToLink}}});
    connect(id, skin);
    // Here the link is the source and the cluster the target, the reverse of how the cluster hangs
    // on its skin.
    connect(link, id);
}

// Start and stop are given in seconds and stored in the ticks of FBX time.
FBXFile::Id FBXFile::stack(const std::string& name, double startSeconds, double stopSeconds) {
    return add("AnimationStack", name, "",
               {{"LocalStart", {startSeconds * SECOND}}, {"LocalStop", {stopSeconds * SECOND}}});
}

FBXFile::Id FBXFile::layer(Id stack, const Properties& properties) {
    const Id id = add("AnimationLayer", "", "", properties);
    connect(id, stack);
    return id;
}

void FBXFile::animate(Id layer, Id node, const std::string& property, char channel, const Curve& curve) {
    // The view refers to the parameter, which lives until the call returns.
    animate(layer, node, property, std::string_view(&channel, 1), curve);
}

// Adds one curve node for the property and a curve for each letter in `channels`, with the same
// keys. "XY" makes two curves, connected to the node's properties "d|X" and "d|Y".
void FBXFile::animate(Id layer, Id node, const std::string& property, std::string_view channels, const Curve& curve) {
    const Id curveNode = add("AnimationCurveNode", "", "");
    connect(curveNode, layer);
    connect(curveNode, node, property);

    std::vector<int64_t> times;
    // Key times are whole ticks, so a fraction is cut off.
    for (const double seconds : curve.seconds)
        times.push_back(int64_t(seconds * SECOND));
    // Attributes are shared or given per key, and the reference counts must add up to the number
    // of keys. Three keys with common flags have one entry with the count 3; with flags of their
    // own they have three entries with the count 1.
    const bool eachKey = !curve.keyFlags.empty();
    const Records keys = {{"KeyTime", {times}},
                          {"KeyValueFloat", {curve.values}},
                          {"KeyAttrFlags", {eachKey ? curve.keyFlags : Ints{curve.flags}}},
                          {"KeyAttrDataFloat", {curve.data}},
                          {"KeyAttrRefCount", {eachKey ? Ints(times.size(), 1) : Ints{int32_t(times.size())}}}};
    for (const char channel : channels)
        connect(add("AnimationCurve", "", "", {}, keys), curveNode, std::string("d|") + channel);
}

// Assembles the file from what has been added so far, by copying, so the object can be written
// more than once and extended in between. `version` goes into the header record and has to agree
// with the one the writer states.
FBXFile::Records FBXFile::sections(uint32_t version) const {
    return {{"FBXHeaderExtension", {}, {{"FBXVersion", {int32_t(version)}}}},
            {"GlobalSettings", {}, {propertyList(settings)}},
            {"Definitions", {}, definitions},
            {"Objects", {}, objects},
            {"Connections", {}, connections}};
}

std::string FBXFile::text() const {
    TextWriter writer{.plainLists = false};
    // With 17 significant digits a double reads back as the same value.
    writer.out.precision(17);
    writer.out << "; FBX 7.4.0 project file\n";
    for (const Record& section : sections(7400))
        writer.write(section);
    return writer.out.str();
}

std::string FBXFile::binary(uint32_t version, bool compress) const {
    // The other settings of the form keep their defaults.
    return binary(version, BinaryForm{.compress = compress});
}

std::string FBXFile::binary(uint32_t version, const BinaryForm& form) const {
    return binaryFile(sections(version), version, form);
}

// A small FBX 7 scene with one or more of each kind of object that the builder offers: bones, a
// skinned mesh, materials, a texture, a camera, a light and an animation.
FBXFile assortedFBXFile() {
    using Reals = FBXFile::Reals;
    FBXFile file;
    const auto hip = file.bone("Hip");
    const auto knee = file.bone(
        "Knee", hip,
        {{"Lcl Translation", {0, 0, 1}}, {"PreRotation", {0, 90, 0}}, {"RotationActive", {1}}, {"InheritType", {2}}});
    // The body is a single pentagon whose fourth point, (1, 1, 0), forms a notch, so fanning it
    // out from an arbitrary corner would be wrong. Its five corners share one normal through
    // indices, and alternate between two texture coordinates.
    const auto body = file.mesh(
        "Body", FBXFile::polygons({0, 0, 0, 2, 0, 0, 2, 2, 0, 1, 1, 0, 0, 2, 0}, {0, 1, 2, 3, ~4},
                                  {FBXFile::element("Normal", "ByVertice", Reals{0, 0, 1}, {0, 0, 0, 0, 0}),
                                   FBXFile::element("UV", "ByPolygonVertex", Reals{0, 0, 1, 1}, {0, 1, 0, 1, 0}),
                                   FBXFile::materialSlots({0})}));
    file.texture(file.material(body, "Skin", "Phong", {{"DiffuseColor", {1, 0.5, 0}}}), "skin.tga");
    // Points 2 and 3 get no weight at all, and the others have weights of 1, 0.5 and 0.25 that no
    // second cluster completes. The position is the knee's own, one unit along z from the hip.
    file.cluster(file.skin(body), knee, {0, 1, 4}, {1, 0.5, 0.25}, {0, 0, 1});
    file.mesh("ZCX_Hull", FBXFile::triangle(), knee);
    file.node("Null", "ZLOC_Foot", knee);
    // The hip is connected to a property of the camera, which makes it the point the camera looks
    // at, not its child.
    file.connect(hip, file.node("Camera", "Eye", FBXFile::ROOT, {{"Lcl Translation", {0, -5, 0}}}), "LookAtProperty");
    file.node("Light", "Lamp", FBXFile::ROOT, {}, {{"LightType", {2}}, {"DecayStart", {5}}});
    file.animate(file.layer(file.stack("Kick", 0, 0.1)), knee, "Lcl Rotation", 'X',
                 {{0, 0.1}, {0, 45}, FBXFile::Curve::CUBIC});
    return file;
}

namespace {

using Reals = FBXFile::Reals;

// One second in FBX's ticks. It is an integer that divides evenly by the 12 intervals of the sway
// keys, so these fall on whole ticks.
constexpr int64_t SECOND = 46'186'158'000;

/// Vectors are animatable, so FBX 6 flags them.
Record property(const std::string& name, const std::string& type, const Reals& numbers) {
    Record record{"Property", {name, type, std::string(numbers.size() == 3 ? "A+" : "")}};
    record.values.insert(record.values.end(), numbers.begin(), numbers.end());
    return record;
}

Record nodeProperties(const Reals& translation, const Reals& rotation, FBXFile::Records more = {}) {
    // The transform comes first and the caller's properties follow, so the order is the same for
    // each node.
    more.insert(more.begin(), {property("Lcl Translation", "Lcl Translation", translation),
                               property("Lcl Rotation", "Lcl Rotation", rotation),
                               property("Lcl Scaling", "Lcl Scaling", {1, 1, 1})});
    return {"Properties60", {}, std::move(more)};
}

// An FBX 6 model carries its properties and geometry within its own record. It has no id:
// connections repeat the text "Model::" and the name, so the spelling must agree exactly.
Record model(const std::string& name, const std::string& type, Record properties, FBXFile::Records more = {}) {
    more.insert(more.begin(), {{"Version", {232}}, std::move(properties), {"MultiLayer", {0}}, {"Shading", {'Y'}}});
    return {"Model", {"Model::" + name, type}, std::move(more)};
}

/// Moves the mesh's points by the inverse of the link's place, as FBX writes a cluster bound without rotation.
Record cluster(const std::string& name, FBXFile::Ints points, Reals weights, const Reals& link) {
    // The two matrices are each other's inverse. For a link at (0, 100, 0), "Transform" ends in 0,
    // -100, 0, 1 and "TransformLink" in 0, 100, 0, 1.
    return {"Deformer",
            {"SubDeformer::Cluster " + name, "Cluster"},
            {{"Version", {100}},
             {"Type", {"Cluster"}},
             {"Properties60", {}, {}},
             {"UserData", {"", ""}},
             {"Indexes", {std::move(points)}},
             {"Weights", {std::move(weights)}},
             {"Transform", {Reals{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -link[0], -link[1], -link[2], 1}}},
             {"TransformLink", {Reals{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, link[0], link[1], link[2], 1}}}}};
}

// The name serves three times: for the object itself, as the texture's name and, with "Video::" in
// front, as its medium.
Record texture(const std::string& name, const std::string& fileName) {
    return {"Texture",
            {"Texture::" + name, "TextureVideoClip"},
            {{"Type", {"TextureVideoClip"}},
             {"Version", {202}},
             {"TextureName", {"Texture::" + name}},
             {"Properties60", {}, {property("Scaling", "Vector", {1, 1, 1})}},
             {"Media", {"Video::" + name}},
             {"FileName", {fileName}},
             {"RelativeFilename", {fileName}},
             {"ModelUVScaling", {1.0, 1.0}},
             {"Texture_Alpha_Source", {"None"}}}};
}

// The FBX 6 counterpart of `FBXFile::connect`, with names in place of ids and again the child
// first.
Record connect(const std::string& source, const std::string& target, const std::string& targetProperty = {}) {
    Record record{"Connect", {targetProperty.empty() ? "OO" : "OP", source, target}};
    if (!targetProperty.empty())
        record.values.emplace_back(targetProperty);
    return record;
}

// Describes one axis of an animated transform. `fallback` is its value where there are no keys.
// The keys lie flat in one list and differ in length, so the count can't be derived from the list
// and the caller has to give the right one.
Record channel(const std::string& axis, double fallback, int32_t keyCount = 0, std::vector<Record::Value> keys = {}) {
    Record record{"Channel", {axis}, {{"Default", {fallback}}, {"KeyVer", {4005}}, {"KeyCount", {keyCount}}}};
    if (!keys.empty())
        record.children.push_back({"Key", std::move(keys)});
    record.children.push_back({"Color", {1, 0, 0}});
    return record;
}

Record transformChannel(const std::string& name, FBXFile::Records axes) {
    return {"Channel", {name}, std::move(axes)};
}

FBXFile::Records legGeometry() {
    // A pointer to a function has no default arguments, so the calls through it have to pass the
    // indices.
    const auto element = &FBXFile::element;
    // Two quads that share the edge between points 2 and 3. Point 3 has the texture coordinate 1
    // in both, but point 2 has number 2, (1, 0.5), in the first and number 6, (0.9, 0.5), in the
    // second. That makes a seam: the point can't stay a single vertex with one coordinate.
    return FBXFile::polygons({-10, 100, 0, 10, 100, 0, 10, 50, 0, -10, 50, 0, -10, 0, 0, 10, 0, 0},
                             {0, 3, 2, ~1, 3, 4, 5, ~2},
                             {element("Normal", "ByPolygonVertex", Reals{0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0}),
                              element("UV", "ByPolygonVertex", Reals{0, 1, 0, 0.5, 1, 0.5, 1, 1, 0, 0, 1, 0, 0.9, 0.5},
                                      {0, 1, 2, 3, 1, 4, 5, 6}),
                              FBXFile::materialSlots({0})});
}

FBXFile::Records soleGeometry() {
    // The normals are given per point without indices, unlike the leg's, so the direct reference
    // occurs in the scene too.
    return FBXFile::polygons(
        {-5, 0, -5, 5, 0, -5, 0, 0, 5}, {0, 1, ~2},
        {FBXFile::element("Normal", "ByVertice", Reals{0, 1, 0, 0, 1, 0, 0, 1, 0}), FBXFile::materialSlots({0})});
}

// Used for both the FBX 6 scene and its FBX 7 twin, so that their materials can't drift apart.
const FBXFile::Properties SKIN_PROPERTIES = {{"DiffuseColor", {1, 0.5, 0.25}}, {"DiffuseFactor", {1}},
                                             {"EmissiveFactor", {0}},          {"TransparencyFactor", {0}},
                                             {"SpecularFactor", {0.5}},        {"ShininessExponent", {20}}};
const FBXFile::Properties RUBBER_PROPERTIES = {
    {"DiffuseColor", {0.2, 0.2, 0.2}}, {"DiffuseFactor", {1}}, {"EmissiveFactor", {0}}, {"TransparencyFactor", {0}}};

Record material(const std::string& name, const std::string& shading, const FBXFile::Properties& properties) {
    // The shading model is written twice, as a property here and as a record of its own below.
    Record list{"Properties60", {}, {{"Property", {"ShadingModel", "KString", "", shading}}}};
    // Within the loop `name` is the property's and hides the parameter; the return statement uses
    // the material's again.
    for (const auto& [name, numbers] : properties)
        list.children.push_back(property(name, numbers.size() == 3 ? "ColorRGB" : "double", numbers));
    return {"Material", {"Material::" + name, ""}, {{"Version", {102}}, {"ShadingModel", {shading}}, list}};
}

} // namespace

std::string FBX6File::text() const {
    TextWriter writer{.plainLists = true};
    writer.out.precision(17);
    // Takes the digits apart: 6100 gives "6.1.0".
    writer.out << "; FBX " << version / 1000 << '.' << version / 100 % 10 << ".0 project file\n";
    for (const Record& section : sections)
        writer.write(section);
    return writer.out.str();
}

std::string FBX6File::binary(const BinaryForm& form) const {
    return binaryFile(sections, version, form);
}

// Makes a scene of one mesh, with a material when `materialName` isn't empty. The geometry becomes
// the children of the model's record, behind an empty property list.
FBX6File fbx6MeshFile(const std::string& name, FBXFile::Records geometry, const std::string& materialName) {
    geometry.insert(geometry.begin(), {"Properties60", {}, {}});
    FBX6File file;
    FBXFile::Records objects = {{"Model", {"Model::" + name, "Mesh"}, std::move(geometry)}};
    FBXFile::Records connections = {connect("Model::" + name, "Model::Scene")};
    if (!materialName.empty()) {
        // The object's name and the one in the connection must be the same text, since FBX 6 links
        // by name.
        objects.push_back(material(materialName, "lambert", {}));
        connections.push_back(connect("Material::" + materialName, "Model::" + name));
    }
    // FBX 6 keeps the global settings among the objects, where FBX 7 has a section for them.
    objects.push_back({"GlobalSettings",
                       {},
                       {{"Properties60",
                         {},
                         {property("UpAxis", "int", {2}), property("FrontAxis", "int", {1}),
                          property("FrontAxisSign", "int", {-1}), property("UnitScaleFactor", "double", {100})}}}});
    file.sections = {{"FBXHeaderExtension", {}, {{"FBXVersion", {int32_t(file.version)}}}},
                     {"Objects", {}, std::move(objects)},
                     {"Connections", {}, std::move(connections)}};
    return file;
}

/// FBX 6's automatic keys, as FBX 7 writes them: time-independent and progressively clamped.
constexpr int32_t AUTOMATIC_SLOPES = 0x6008, TENSION_CONTINUITY_BIAS = 0x208, BOTH_WEIGHTED = 0x3000000;

/// Enough keys in one list that a text file keeps them as one array.
constexpr size_t SWAY_KEY_COUNT = 13;

// Repeats after six keys: 0, 1, 4, -1, 2, 3. The slopes change sign on the way, which gives
// automatic slopes something to clamp.
float swayAt(size_t key) {
    return float(key % 3) * 2.0f - float(key % 2);
}

std::vector<Record::Value> swayKeys() {
    std::vector<Record::Value> keys;
    // Dividing by one less than the count puts the last key, number 12, at exactly one second.
    // Each key adds five values, so the list has 65.
    for (size_t i = 0; i < SWAY_KEY_COUNT; ++i)
        keys.insert(keys.end(), {int64_t(double(i) / (SWAY_KEY_COUNT - 1) * SECOND), double(swayAt(i)), 'U', 'a', 'n'});
    return keys;
}

// The FBX 6 scene that `assortedFBX6Twin` repeats in FBX 7: a leg skinned to two bones, a sole
// under the knee, a locator, a camera, a light and the take "Walk". A change to a place, weight or
// key here has to be made there as well.
FBX6File assortedFBX6File() {
    const Record globalSettings{
        "GlobalSettings",
        {},
        {{"Version", {1000}},
         {"Properties60",
          {},
          {property("UpAxis", "int", {1}), property("UpAxisSign", "int", {1}), property("FrontAxis", "int", {2}),
           property("FrontAxisSign", "int", {1}), property("CoordAxis", "int", {0}),
           property("CoordAxisSign", "int", {1}), property("UnitScaleFactor", "double", {1})}}}};
    FBXFile::Records leg = legGeometry();
    leg.insert(leg.begin(), {"Culling", {"CullingOff"}});
    FBXFile::Records sole = soleGeometry();

    // Names in this list are the targets of the connections below. The cluster weights add up to 1
    // for each point: points 2 and 3 have 0.5 from either bone, the others belong to one alone.
    const FBXFile::Records objects = {
        model("Hip", "Limb", nodeProperties({0, 100, 0}, {0, 0, 0}), {{"TypeFlags", {"Skeleton"}}}),
        model(
            "Knee", "Limb",
            nodeProperties({0, -50, 0}, {0, 0, 0},
                           {property("PreRotation", "Vector3D", {0, 0, 10}), property("RotationActive", "bool", {1})}),
            {{"TypeFlags", {"Skeleton"}}}),
        model("Leg", "Mesh", nodeProperties({0, 0, 0}, {0, 0, 0}), leg),
        model("Sole", "Mesh", nodeProperties({0, -50, 0}, {0, 0, 0}), sole),
        model("ZLOC_Toe", "Null", nodeProperties({0, -50, 10}, {0, 0, 0}), {{"TypeFlags", {"Null"}}}),
        model("Eye", "Camera",
              nodeProperties({0, 100, 400}, {0, 90, 0},
                             {property("FieldOfView", "FieldOfView", {40}), property("AspectW", "double", {1920}),
                              property("AspectH", "double", {1080}), property("AspectRatioMode", "enum", {2}),
                              property("NearPlane", "double", {10}), property("FarPlane", "double", {10000}),
                              property("CameraProjectionType", "enum", {0})}),
              {{"TypeFlags", {"Camera"}}, {"Position", {0.0, 100.0, 400.0}}, {"Up", {0.0, 1.0, 0.0}}}),
        model("Lamp", "Light",
              nodeProperties({0, 300, 0}, {0, 0, 30},
                             {property("LightType", "enum", {2}), property("Color", "Color", {1, 0.9, 0.8}),
                              property("Intensity", "Intensity", {100}), property("Cone angle", "Cone angle", {60}),
                              property("DecayStart", "double", {500}), property("CastShadows", "bool", {1})}),
              {{"TypeFlags", {"Light"}}, {"GeometryVersion", {124}}}),
        material("Skin", "phong", SKIN_PROPERTIES),
        material("Rubber", "lambert", RUBBER_PROPERTIES),
        texture("SkinTex", "skin.tga"),
        {"Video", {"Video::SkinTex", "Clip"}, {{"Type", {"Clip"}}, {"Filename", {"skin.tga"}}}},
        texture("SoleTex", "sole.tga"),
        {"Deformer",
         {"Deformer::Skin Leg", "Skin"},
         {{"Version", {100}}, {"Type", {"Skin"}}, {"Properties60", {}, {}}, {"Link_DeformAcuracy", {50.0}}}},
        cluster("Hip", {0, 1, 2, 3}, {1, 1, 0.5, 0.5}, {0, 100, 0}),
        cluster("Knee", {2, 3, 4, 5}, {0.5, 0.5, 1, 1}, {0, 50, 0}),
        {"Pose",
         {"Pose::BIND_POSES", "BindPose"},
         {{"Type", {"BindPose"}},
          {"NbPoseNodes", {1}},
          {"PoseNode",
           {},
           {{"Node", {"Model::Hip"}}, {"Matrix", {Reals{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 100, 0, 1}}}}}}},
        globalSettings,
    };
    const FBXFile::Records connections = {
        connect("Model::Hip", "Model::Scene"),
        connect("Model::Knee", "Model::Hip"),
        connect("Model::Leg", "Model::Scene"),
        connect("Model::Sole", "Model::Knee"),
        connect("Model::ZLOC_Toe", "Model::Knee"),
        connect("Model::Eye", "Model::Scene"),
        connect("Model::Lamp", "Model::Scene"),
        connect("Material::Skin", "Model::Leg"),
        connect("Texture::SkinTex", "Material::Skin", "DiffuseColor"),
        connect("Video::SkinTex", "Texture::SkinTex"),
        connect("Material::Rubber", "Model::Sole"),
        // Older exporters name textures in a mesh's layers, and connect them to the mesh.
        connect("Texture::SoleTex", "Model::Sole"),
        connect("Deformer::Skin Leg", "Model::Leg"),
        connect("SubDeformer::Cluster Hip", "Deformer::Skin Leg"),
        connect("Model::Hip", "SubDeformer::Cluster Hip"),
        connect("SubDeformer::Cluster Knee", "Deformer::Skin Leg"),
        connect("Model::Knee", "SubDeformer::Cluster Knee"),
    };
    // The keys are of three sorts with different lengths. An automatic key has five values and a
    // constant one four, while the knee's z rotation has keys of 8, 9 and 7 values, 24 in all for
    // a count of 3. Axes without keys repeat the node's own place as their default, such as -50
    // for the knee's y.
    const Record take{
        "Take",
        {"Walk"},
        {{"FileName", {"Walk.tak"}},
         {"LocalTime", {int64_t{0}, SECOND}},
         {"ReferenceTime", {int64_t{0}, SECOND}},
         {"Model",
          {"Model::Hip"},
          {{"Version", {1.1}},
           {"Channel",
            {"Transform"},
            {transformChannel("T", {channel("X", 0),
                                    channel("Y", 100, 3,
                                            {int64_t{0}, 100.0, 'U', 'a', 'n', SECOND / 2, 104.0, 'U', 'a', 'n', SECOND,
                                             110.0, 'U', 'a', 'n'}),
                                    channel("Z", 0),
                                    {"LayerType", {1}}}),
             transformChannel("R", {channel("X", 0, 2, {int64_t{0}, 0.0, 'C', 'n', SECOND / 2, 20.0, 'C', 'n'}),
                                    channel("Y", 0),
                                    channel("Z", 0),
                                    {"LayerType", {2}}})}}}},
         {"Model",
          {"Model::Knee"},
          {{"Version", {1.1}},
           {"Channel",
            {"Transform"},
            {transformChannel("T", {channel("X", 0, int32_t(SWAY_KEY_COUNT), swayKeys()),
                                    channel("Y", -50),
                                    channel("Z", 0),
                                    {"LayerType", {1}}}),
             transformChannel("R", {channel("X", 0),
                                    channel("Y", 0),
                                    channel("Z", 0, 3, {int64_t{0}, 0.0,    'U',  't', 0.5,  0.2,   -0.3, 'n',
                                                        SECOND / 2, 30.0,   'U',  's', 40.0, -20.0, 'a',  0.6,
                                                        0.2,        SECOND, 45.0, 'U', 's',  0.0,   0.0,  'n'}),
                                    {"LayerType", {2}}})}}}}}};

    FBX6File file;
    // The number of objects is derived, but the 7 models are counted by hand, so a new model needs
    // that number raised.
    file.sections = {
        {"FBXHeaderExtension", {}, {{"FBXHeaderVersion", {1003}}, {"FBXVersion", {int32_t(file.version)}}}},
        {"CreationTime", {"2008-01-01 00:00:00:000"}},
        {"Definitions",
         {},
         {{"Version", {100}}, {"Count", {int32_t(objects.size())}}, {"ObjectType", {"Model"}, {{"Count", {7}}}}}},
        {"Objects", {}, objects},
        {"Relations", {}, {{"Model", {"Model::Hip", "Limb"}, {}}}},
        {"Connections", {}, connections},
        {"Takes", {}, {{"Current", {"Walk"}}, take}},
        {"Version5", {}, {{"Settings", {}, {{"FrameRate", {"30"}}, {"TimeFormat", {1}}}}}},
    };
    return file;
}

// The same scene as `assortedFBX6File`, built with the FBX 7 builder. Some names differ between
// the generations, such as "Cone angle" and "OuterAngle", and the sole's texture is connected to
// its material here instead of to the mesh.
FBXFile assortedFBX6Twin() {
    using Curve = FBXFile::Curve;
    FBXFile file;
    file.setSettings({{"UpAxis", {1}},
                      {"UpAxisSign", {1}},
                      {"FrontAxis", {2}},
                      {"FrontAxisSign", {1}},
                      {"CoordAxis", {0}},
                      {"CoordAxisSign", {1}},
                      {"UnitScaleFactor", {1}}});
    const auto hip = file.bone("Hip", FBXFile::ROOT, {{"Lcl Translation", {0, 100, 0}}});
    const auto knee = file.bone(
        "Knee", hip, {{"Lcl Translation", {0, -50, 0}}, {"PreRotation", {0, 0, 10}}, {"RotationActive", {1}}});
    const auto leg = file.mesh("Leg", legGeometry());
    const auto sole = file.mesh("Sole", soleGeometry(), knee, {{"Lcl Translation", {0, -50, 0}}});
    file.node("Null", "ZLOC_Toe", knee, {{"Lcl Translation", {0, -50, 10}}});
    file.node("Camera", "Eye", FBXFile::ROOT, {{"Lcl Translation", {0, 100, 400}}, {"Lcl Rotation", {0, 90, 0}}},
              {{"FieldOfView", {40}},
               {"AspectWidth", {1920}},
               {"AspectHeight", {1080}},
               {"AspectRatioMode", {2}},
               {"NearPlane", {10}},
               {"FarPlane", {10000}}});
    file.node("Light", "Lamp", FBXFile::ROOT, {{"Lcl Translation", {0, 300, 0}}, {"Lcl Rotation", {0, 0, 30}}},
              {{"LightType", {2}},
               {"Color", {1, 0.9, 0.8}},
               {"OuterAngle", {60}},
               {"DecayStart", {500}},
               {"CastShadows", {1}}});
    file.texture(file.material(leg, "Skin", "Phong", SKIN_PROPERTIES), "skin.tga");
    file.texture(file.material(sole, "Rubber", "Lambert", RUBBER_PROPERTIES), "sole.tga");
    // The leg's geometry is still found, though other objects have been added since, because its
    // id directly follows the leg's own.
    const auto skin = file.skin(leg);
    file.cluster(skin, hip, {0, 1, 2, 3}, {1, 1, 0.5, 0.5}, {0, 100, 0});
    file.cluster(skin, knee, {2, 3, 4, 5}, {0.5, 0.5, 1, 1}, {0, 50, 0});
    const auto layer = file.layer(file.stack("Walk", 0, 1));
    Curve sway;
    // The same formula for time and value as in `swayKeys`, here in seconds, which `animate` turns
    // into ticks.
    for (size_t i = 0; i < SWAY_KEY_COUNT; ++i) {
        sway.seconds.push_back(double(i) / (SWAY_KEY_COUNT - 1));
        sway.values.push_back(swayAt(i));
    }
    sway.flags = AUTOMATIC_SLOPES;
    file.animate(layer, knee, "Lcl Translation", 'X', sway);
    file.animate(layer, hip, "Lcl Translation", 'Y', {{0, 0.5, 1}, {100, 104, 110}, AUTOMATIC_SLOPES});
    // Corresponds to the keys marked 'C' and 'n' in the take: the value is held between keys
    // instead of being interpolated.
    file.animate(layer, hip, "Lcl Rotation", 'X', {{0, 0.5}, {0, 20}, Curve::CONSTANT_NEXT});
    // Two weights share the bits of one float, 16 each, as ten-thousandths: 6000 in the lower half
    // is the 0.6 of the FBX 6 key, 2000 in the upper half its 0.2. The float is only a container,
    // and its numeric value means nothing.
    const float weights = std::bit_cast<float>(6000u | 2000u << 16);
    // Each key has flags of its own here, so the common flags are 0 and go unused, and the data
    // has four floats per key, 12 for three. The first key's are its tension, continuity and bias;
    // the second's begin with the slopes 40 and -20, followed by the packed weights.
    file.animate(layer, knee, "Lcl Rotation", 'Z',
                 {{0, 0.5, 1},
                  {0, 30, 45},
                  0,
                  {0.5f, 0.2f, -0.3f, 0, 40, -20, weights, 0, 0, 0, 0, 0},
                  {TENSION_CONTINUITY_BIAS, Curve::CUBIC | BOTH_WEIGHTED, Curve::CUBIC}});
    return file;
}

} // namespace Zorvik::Test
