/*
 * Turns a text material file into a `Material`. `load` checks the magic bytes and hands the rest
 * of the stream to a `TextParser`, which strips each line of blanks and branches on its first
 * letter. Mode and type go into the material at once, while shaders and texture names are gathered
 * and added after the last line. A null result means that the file was refused.
 */
#include "scene/resources/ZMATLoader.h"

#include "core/Log.h"
#include "core/Path.h"
#include "render/Material.h"
#include "scene/resources/ResourcePool.h"

#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zorvik {
namespace {

// Counted before the blanks are removed. A longer line is skipped without a message and parsing
// goes on: 511 characters are read, 512 are not.
constexpr size_t MAX_LINE_LENGTH = 511;

template <class Value>
struct Keyword {
    const char* word;
    Value value;
};

// The first of each list also stands for any unknown word.
constexpr Keyword<zDrawMode> DRAW_MODES[] = {
    {"NORMAL", DM_NORMAL},
    {"ADDITIVE", DM_ADDITIVE},
    {"EMISSIVE", DM_EMISSIVE},
};
constexpr Keyword<zMaterialType> MATERIAL_TYPES[] = {
    {"OPAQUE", MT_OPAQUE}, {"TRANSPARENT", MT_TRANSPARENT},          {"TRANSLUCENT", MT_TRANSLUCENT},
    {"SKIN", MT_SKIN},     {"SKINTRANSPARENT", MT_SKIN_TRANSPARENT}, {"SKINTRANSLUCENT", MT_SKIN_TRANSLUCENT},
};

String withoutBlanks(String line) {
    for (const char blank : {' ', '\t', '\r'})
        line.removeAll(blank);
    return line;
}

// `findFirst` answers with the line's length if there is no '=', and that gives nothing. An '='
// with no text after it gives an empty string instead. Only the first '=' splits, so `D="a=b.png"`
// becomes `a=b.png`.
std::optional<String> valueOf(const String& line) {
    const uint32_t equals = line.findFirst('=');
    if (equals == line.length())
        return std::nullopt;
    String value = line.subString(equals + 1);
    value.removeAll('"');
    return value;
}

template <class Value>
Value parseKeyword(const String& line, std::span<const Keyword<Value>> keywords) {
    // A missing value becomes an empty word, which matches no keyword and so ends at the list's
    // first entry. The lists must therefore never be empty.
    const String word = valueOf(line).value_or(String());
    for (const Keyword<Value>& keyword : keywords)
        if (word.compare(keyword.word, false) == 0)
            return keyword.value;
    return keywords.front().value;
}

// Good for one `parse` only, since the material and the shader set are made with the parser and
// handed out by it.
class TextParser {
public:
    TextParser(ResourcePool* pool, String directory) : pool(pool), directory(std::move(directory)) {}

    SharedPtr<Material> parse(std::istream& stream) {
        // The first line read is whatever follows the three magic bytes on their own line.
        for (std::string line; std::getline(stream, line);)
            if (line.size() <= MAX_LINE_LENGTH && !parseLine(withoutBlanks(line.c_str())))
                return nullptr;
        addTextures();
        // Setting the type or the mode drops a material's shaders, so they go in last.
        material->shaderSet = shaderSet;
        return material;
    }

private:
    bool parseLine(const String& line) {
        switch (line[0]) {
        case 'V': return parseShaderLine(line, ShaderKind::Vertex);
        case 'G': return parseShaderLine(line, ShaderKind::Geometry);
        case 'F': return parseShaderLine(line, ShaderKind::Fragment);
        case 'D': parseTextureLine(line); break;
        case 'M': material->set_mode(parseKeyword<zDrawMode>(line, DRAW_MODES)); break;
        case 'T': material->set_type(parseKeyword<zMaterialType>(line, MATERIAL_TYPES)); break;
        default: break;
        }
        return true;
    }

    bool parseShaderLine(const String& line, ShaderKind stage) {
        const std::optional<String> value = valueOf(line);
        if (!value)
            logError("zMATLoader::parseShaderLine : invalid shader line!");
        // Without an '=', the whole line, first letter included, serves as the file name.
        const String path = directory + value.value_or(line);
        if (!fileExists(path))
            return logIssue(true, concat("zMATLoader::parseShaderLine :", path, " doesn't exist!"));
        shaderSet->shaders.add(makeShared<Shader>(path, stage));
        return true;
    }

    void parseTextureLine(const String& line) {
        const String value = valueOf(line).value_or(String());
        if (!value.isEmpty() && pool)
            textureNames.push_back(directory + value);
    }

    /// Decided as one set, in the order of their lines.
    void addTextures() {
        if (!pool)
            return;
        // Null entries are left out, and the textures that remain keep their order.
        for (const SharedPtr<Texture>& texture : pool->getTextures(textureNames)) {
            if (!texture)
                continue;
            texture->bindClass = 0;
            material->addTexture({Transform(), texture});
        }
    }

    ResourcePool* pool;
    String directory;
    SharedPtr<Material> material = makeShared<Material>(MT_OPAQUE);
    SharedPtr<ShaderSet> shaderSet = makeShared<ShaderSet>();
    std::vector<String> textureNames;
};

} // namespace

SharedPtr<Resource> ZMATLoader::load(std::istream& stream, const String& name) {
    char magic[3] = {};
    if (!stream.read(magic, sizeof magic) || magic[0] != 'Z' || magic[1] != 'M') {
        logWarning(concat("ZMATLoader::Load: ", name, " is not a Zorvik Material File"));
        return nullptr;
    }

    // Stays null for a third letter other than 'A', which leads to the warning below.
    SharedPtr<Material> material;
    if (magic[2] == 'A')
        material = TextParser(owner, getDirectory(name)).parse(stream);
    else if (magic[2] == 'B')
        logError("Binary zMAT doesn't exist yet! What the hell is going on!?");

    if (!material)
        logWarning("zMATLoader::Load: Failed loading parts of " + name);
    return material;
}

} // namespace Zorvik
