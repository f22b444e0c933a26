#include "support/FBXFile.h"

#include "support/SampleFiles.h"

#include <zlib.h>

#include <bit>
#include <sstream>

namespace Zorvik::Test {
namespace {

using Record = FBXFile::Record;

Record propertyList(const FBXFile::Properties& properties) {
    Record list{"Properties70"};
    for (const auto& [name, numbers] : properties) {
        Record property{"P", {name, numbers.size() == 3 ? "Vector3D" : "Number", "", "A"}};
        property.values.insert(property.values.end(), numbers.begin(), numbers.end());
        list.children.push_back(std::move(property));
    }
    return list;
}

struct TextWriter {
    void write(const Record& record) {
        out << record.name << ": ";
        for (const Record::Value& value : record.values) {
            out << (&value == record.values.data() ? "" : ", ");
            std::visit([this](const auto& content) { writeValue(content); }, value);
        }
        if (record.values.empty() || !record.children.empty()) {
            out << " {\n";
            for (const Record& child : record.children)
                write(child);
            out << '}';
        }
        out << '\n';
    }

    void writeValue(auto number) { out << number; }
    void writeValue(const std::string& text) { out << '"' << text << '"'; }

    template <class T>
    void writeValue(const std::vector<T>& array) {
        out << '*' << array.size() << " {\na: ";
        for (const T& element : array)
            out << (&element == array.data() ? "" : ",") << element;
        out << "\n}";
    }

    std::ostringstream out;
};

struct BinaryWriter {
    void writeList(const FBXFile::Records& records) {
        for (const Record& record : records)
            write(record);
        out += header(0, 0, 0) + '\0';
    }

    [[nodiscard]] std::string header(uint64_t end, uint64_t valueCount, uint64_t valueBytes) const {
        return wide ? littleEndian(end, valueCount, valueBytes)
                    : littleEndian(uint32_t(end), uint32_t(valueCount), uint32_t(valueBytes));
    }

    void write(const Record& record) {
        const size_t start = out.size();
        out += header(0, 0, 0) + char(record.name.size()) + record.name;
        const size_t valuesStart = out.size();
        for (const Record::Value& value : record.values)
            std::visit([this](const auto& content) { writeValue(content); }, value);
        const size_t valueBytes = out.size() - valuesStart;
        if (record.values.empty() || !record.children.empty())
            writeList(record.children);
        const std::string sizes = header(out.size(), record.values.size(), valueBytes);
        out.replace(start, sizes.size(), sizes);
    }

    void writeValue(int32_t number) { out += 'I' + littleEndian(number); }
    void writeValue(int64_t number) { out += 'L' + littleEndian(number); }
    void writeValue(double number) { out += 'D' + littleEndian(std::bit_cast<uint64_t>(number)); }

    void writeValue(std::string text) {
        if (const size_t at = text.find("::"); at != text.npos)
            text = text.substr(at + 2) + '\0' + '\1' + text.substr(0, at);
        out += 'S' + littleEndian(uint32_t(text.size())) + text;
    }

    template <class T>
    void writeValue(const std::vector<T>& array) {
        const auto* first = reinterpret_cast<const Bytef*>(array.data());
        std::string bytes(first, first + array.size() * sizeof(T));
        if (deflate) {
            uLongf size = compressBound(bytes.size());
            std::string packed(size, '\0');
            compress2(reinterpret_cast<Bytef*>(packed.data()), &size, first, bytes.size(), Z_BEST_SPEED);
            bytes = packed.substr(0, size);
        }
        out += (std::is_integral_v<T> ? "il" : "fd")[sizeof(T) == 8];
        out += littleEndian(uint32_t(array.size()), uint32_t(deflate), uint32_t(bytes.size())) + bytes;
    }

    bool wide;
    bool deflate;
    std::string out;
};

} // namespace

FBXFile::Records FBXFile::polygons(Reals points, Ints corners, Records elements) {
    Records geometry = {{"Vertices", {std::move(points)}}, {"PolygonVertexIndex", {std::move(corners)}}};
    Record layer{"Layer", {0}};
    for (Record& element : elements) {
        layer.children.push_back({"LayerElement", {}, {{"Type", {element.name}}, {"TypedIndex", {0}}}});
        geometry.push_back(std::move(element));
    }
    if (!elements.empty())
        geometry.push_back(layer);
    return geometry;
}

FBXFile::Records FBXFile::triangle(Records elements) {
    return polygons({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, ~2}, std::move(elements));
}

Record FBXFile::element(const std::string& kind, const std::string& mapping, Record::Value values, Ints indices) {
    const std::string valuesName = kind == "UV" || kind == "Smoothing" ? kind : kind + "s";
    Record record{"LayerElement" + kind, {0}};
    record.children = {{"MappingInformationType", {mapping}},
                       {"ReferenceInformationType", {indices.empty() ? "Direct" : "IndexToDirect"}},
                       {valuesName, {std::move(values)}}};
    if (!indices.empty())
        record.children.push_back({(kind == "Color" ? kind : valuesName) + "Index", {std::move(indices)}});
    return record;
}

Record FBXFile::materialSlots(Ints slots) {
    return {"LayerElementMaterial",
            {0},
            {{"MappingInformationType", {slots.size() == 1 ? "AllSame" : "ByPolygon"}},
             {"ReferenceInformationType", {"IndexToDirect"}},
             {"Materials", {slots}}}};
}

void FBXFile::addTemplate(const std::string& type, const std::string& className, const Properties& properties) {
    definitions.push_back({"ObjectType", {type}, {{"PropertyTemplate", {className}, {propertyList(properties)}}}});
}

FBXFile::Id FBXFile::add(const std::string& type, const std::string& name, const std::string& subtype,
                         const Properties& properties, Records children) {
    const Id id = std::ssize(objects) + 1;
    children.push_back(propertyList(properties));
    objects.push_back({type, {id, type + "::" + name, subtype}, std::move(children)});
    return id;
}

void FBXFile::connect(Id source, Id target, const std::string& property) {
    connections.push_back({"C", {property.empty() ? "OO" : "OP", source, target}});
    if (!property.empty())
        connections.back().values.emplace_back(property);
}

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

FBXFile::Id FBXFile::mesh(const std::string& name, Records geometry, Id parent, const Properties& properties) {
    const Id id = node("", name, parent, properties);
    connect(add("Geometry", "", "Mesh", {}, std::move(geometry)), id);
    return id;
}

FBXFile::Id FBXFile::material(Id meshNode, const std::string& name, const std::string& shading,
                              const Properties& properties) {
    const Id id = add("Material", name, "", properties, {{"ShadingModel", {shading}}});
    connect(id, meshNode);
    return id;
}

FBXFile::Id FBXFile::texture(Id material, const std::string& fileName, Records textureSettings) {
    textureSettings.push_back({"FileName", {fileName}});
    const Id id = add("Texture", "", "", {}, std::move(textureSettings));
    connect(id, material, "DiffuseColor");
    return id;
}

FBXFile::Id FBXFile::skin(Id meshNode) {
    const Id id = add("Deformer", "", "Skin");
    connect(id, meshNode + 1);
    return id;
}

void FBXFile::cluster(Id skin, Id link, Ints points, Reals weights, const Reals& linkPosition) {
    const Reals meshToLink = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -linkPosition[0], -linkPosition[1], -linkPosition[2],
                              1};
    const Id id =
        add("Deformer", "", "Cluster", {},
            {{"Indexes", {std::move(points)}}, {"Weights", {std::move(weights)}}, {"Transform", {meshToLink}}});
    connect(id, skin);
    connect(link, id);
}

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
    const Id curveNode = add("AnimationCurveNode", "", "");
    connect(curveNode, layer);
    connect(curveNode, node, property);

    std::vector<int64_t> times;
    for (const double seconds : curve.seconds)
        times.push_back(int64_t(seconds * SECOND));
    const Records keys = {{"KeyTime", {times}},
                          {"KeyValueFloat", {curve.values}},
                          {"KeyAttrFlags", {Ints{curve.flags}}},
                          {"KeyAttrDataFloat", {curve.data}},
                          {"KeyAttrRefCount", {Ints{int32_t(times.size())}}}};
    connect(add("AnimationCurve", "", "", {}, keys), curveNode, std::string("d|") + channel);
}

FBXFile::Records FBXFile::sections(uint32_t version) const {
    return {{"FBXHeaderExtension", {}, {{"FBXVersion", {int32_t(version)}}}},
            {"GlobalSettings", {}, {propertyList(settings)}},
            {"Definitions", {}, definitions},
            {"Objects", {}, objects},
            {"Connections", {}, connections}};
}

std::string FBXFile::text() const {
    TextWriter writer;
    writer.out.precision(17);
    writer.out << "; FBX 7.4.0 project file\n";
    for (const Record& section : sections(7400))
        writer.write(section);
    return writer.out.str();
}

std::string FBXFile::binary(uint32_t version, bool compress) const {
    BinaryWriter writer{version >= 7500, compress,
                        std::string("Kaydara FBX Binary  \0\x1A\0", 23) + littleEndian(version)};
    writer.writeList(sections(version));
    return std::move(writer.out);
}

FBXFile assortedFBXFile() {
    using Reals = FBXFile::Reals;
    FBXFile file;
    const auto hip = file.bone("Hip");
    const auto knee = file.bone(
        "Knee", hip,
        {{"Lcl Translation", {0, 0, 1}}, {"PreRotation", {0, 90, 0}}, {"RotationActive", {1}}, {"InheritType", {2}}});
    const auto body = file.mesh(
        "Body", FBXFile::polygons({0, 0, 0, 2, 0, 0, 2, 2, 0, 1, 1, 0, 0, 2, 0}, {0, 1, 2, 3, ~4},
                                  {FBXFile::element("Normal", "ByVertice", Reals{0, 0, 1}, {0, 0, 0, 0, 0}),
                                   FBXFile::element("UV", "ByPolygonVertex", Reals{0, 0, 1, 1}, {0, 1, 0, 1, 0}),
                                   FBXFile::materialSlots({0})}));
    file.texture(file.material(body, "Skin", "Phong", {{"DiffuseColor", {1, 0.5, 0}}}), "skin.tga");
    file.cluster(file.skin(body), knee, {0, 1, 4}, {1, 0.5, 0.25}, {0, 0, 1});
    file.mesh("ZCX_Hull", FBXFile::triangle(), knee);
    file.node("Null", "ZLOC_Foot", knee);
    file.connect(hip, file.node("Camera", "Eye", FBXFile::ROOT, {{"Lcl Translation", {0, -5, 0}}}), "LookAtProperty");
    file.node("Light", "Lamp", FBXFile::ROOT, {}, {{"LightType", {2}}, {"DecayStart", {5}}});
    file.animate(file.layer(file.stack("Kick", 0, 0.1)), knee, "Lcl Rotation", 'X',
                 {{0, 0.1}, {0, 45}, FBXFile::Curve::CUBIC});
    return file;
}

} // namespace Zorvik::Test
