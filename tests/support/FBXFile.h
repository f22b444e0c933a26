#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Zorvik::Test {

/// How a binary file is written.
struct BinaryForm {
    bool compress = true;
    bool bigEndian = false;
    /// FBX 7 writes "Model::Name" as "Name\0\1Model".
    bool classAfterName = true;
};

/// Puts an FBX 7 file together, object by object. It starts out empty, in metres and with Z up.
class FBXFile {
public:
    using Id = int64_t;
    using Reals = std::vector<double>;
    using Ints = std::vector<int32_t>;

    static constexpr Id ROOT = 0;
    static constexpr double SECOND = 46'186'158'000.0;

    /// An array of `count` one-byte elements that are all 0, as a binary file stores booleans, deflated when the file
    /// is compressed, and `beyond` more zeros than it says it holds. A text file writes the zeros as numbers.
    struct Zeros {
        uint32_t count;
        uint32_t beyond = 0;

        bool operator==(const Zeros&) const = default;
    };

    struct Record {
        /// A `char` is a letter that a text file writes bare, and a binary file as a character.
        using Value = std::variant<int32_t, int64_t, double, char, std::string, Ints, std::vector<int64_t>,
                                   std::vector<float>, Reals, Zeros>;

        std::string name;
        std::vector<Value> values = {};
        std::vector<Record> children = {};
    };
    using Records = std::vector<Record>;

    struct Property {
        std::string name;
        Reals numbers;
    };
    using Properties = std::vector<Property>;

    /// All keys of a curve have the same flags and data, unless `keyFlags` has flags for each key.
    struct Curve {
        static constexpr int32_t CONSTANT = 0x2, CONSTANT_NEXT = 0x102, LINEAR = 0x4, CUBIC = 0x408;

        Reals seconds;
        std::vector<float> values;
        int32_t flags = LINEAR;
        /// Four floats for the keys, or for each key where they have flags of their own.
        std::vector<float> data = {0, 0, 0, 0};
        Ints keyFlags = {};
    };

    /// The records of a geometry. The last corner of each polygon is written as ~index.
    [[nodiscard]] static Records polygons(Reals points, Ints corners, Records elements = {});
    /// (0, 0, 0), (1, 0, 0), (0, 1, 0).
    [[nodiscard]] static Records triangle(Records elements = {});
    /// `kind` is "Normal", "Tangent", "Binormal", "Color", "UV" or "Smoothing".
    [[nodiscard]] static Record element(const std::string& kind, const std::string& mapping, Record::Value values,
                                        Ints indices = {});
    /// With one slot for all polygons, or one for each.
    [[nodiscard]] static Record materialSlots(Ints slots);

    /// Replaces the axes and the unit. Without any, a file is in centimetres with Y up.
    void setSettings(Properties properties) { settings = std::move(properties); }
    void addTemplate(const std::string& type, const std::string& className, const Properties& properties);

    Id add(const std::string& type, const std::string& name, const std::string& subtype, const Properties& = {},
           Records children = {});
    void connect(Id source, Id target, const std::string& property = {});

    /// `kind` is that of its attribute: "Null", "LimbNode", "Camera", "Light", or empty for none.
    Id node(const std::string& kind, const std::string& name, Id parent = ROOT, const Properties& properties = {},
            const Properties& attributeProperties = {});
    Id bone(const std::string& name, Id parent = ROOT, const Properties& properties = {});
    /// Returns the node. Its geometry has the next id.
    Id mesh(const std::string& name, Records geometry, Id parent = ROOT, const Properties& properties = {});
    Id material(Id meshNode, const std::string& name, const std::string& shading = "Lambert", const Properties& = {});
    Id texture(Id material, const std::string& fileName, Records settings = {});
    Id skin(Id meshNode);
    /// The link was bound at `linkPosition` in the mesh's space.
    void cluster(Id skin, Id link, Ints points, Reals weights, const Reals& linkPosition = {0, 0, 0});
    Id stack(const std::string& name, double startSeconds, double stopSeconds);
    Id layer(Id stack, const Properties& properties = {});
    /// `channel` is 'X', 'Y' or 'Z'.
    void animate(Id layer, Id node, const std::string& property, char channel, const Curve& curve);
    /// Keys each of `channels` alike, by curves of one curve node, as exporters write a property keyed on each axis.
    void animate(Id layer, Id node, const std::string& property, std::string_view channels, const Curve& curve);

    [[nodiscard]] std::string text() const;
    [[nodiscard]] std::string binary(uint32_t version = 7400, bool compress = true) const;
    [[nodiscard]] std::string binary(uint32_t version, const BinaryForm& form) const;

private:
    [[nodiscard]] Records sections(uint32_t version) const;

    Properties settings = {{"UpAxis", {2}}, {"FrontAxis", {1}}, {"FrontAxisSign", {-1}}, {"UnitScaleFactor", {100}}};
    Records definitions;
    Records objects;
    Records connections;
};

/// A small file with something of everything: skin, materials, animation, a shape, a locator, a camera and a light.
[[nodiscard]] FBXFile assortedFBXFile();

/// An FBX 6 file, written from its sections. Its text has arrays as plain lists of numbers, which run over several
/// lines.
struct FBX6File {
    [[nodiscard]] std::string text() const;
    [[nodiscard]] std::string binary(const BinaryForm& form = {.classAfterName = false}) const;

    uint32_t version = 6100;
    FBXFile::Records sections;
};

/// One mesh at the root, and its material unless `material` is empty. Like an `FBXFile`, in metres and with Z up.
[[nodiscard]] FBX6File fbx6MeshFile(const std::string& name, FBXFile::Records geometry,
                                    const std::string& material = {});

/// A leg of two bones, skinned and textured, that a take bends; a sole with a texture on its layers; a camera and a
/// spot light. In centimetres and with Y up.
[[nodiscard]] FBX6File assortedFBX6File();
/// The same scene as FBX 7 writes it.
[[nodiscard]] FBXFile assortedFBX6Twin();

} // namespace Zorvik::Test
