/*
 * Feeds short material texts to the resource pool and checks the material that comes back and the
 * lines logged on the way. The tests go through `load`, which empties the log and overwrites the
 * same file, so the log holds the messages of the latest load alone. They cover how shader and
 * texture names are resolved, how mode and type are read, and which texts give no material.
 */
#include "scene/resources/ZMATLoader.h"

#include "render/Material.h"
#include "support/PoolFixture.h"

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;

class ZMATLoaderTest : public PoolFixture {
protected:
    SharedPtr<Material> load(std::string_view text) {
        log.clear();
        return pool->getMaterial(write("mat/a.zmat", text));
    }
};

TEST_F(ZMATLoaderTest, FindsShadersAndTexturesBesideTheFile) {
    for (const char* name : {"mat/basic.vert", "mat/lit.frag", "shaders/fur.geom"})
        write(name, "");
    write("mat/stonewall.tga", greyTargaFile(2, 2));

    // The first setting may share the header's line, a key may be a word or a letter, and the
    // space in `stone wall.tga` is dropped. The lower-case `f` and the bare `D` do nothing and log
    // nothing. A missing texture is logged, but doesn't fail the load.
    const auto material = load("ZMA Vertex = \"basic.vert\"\r\n"
                               "\tG=..\\Shaders\\Fur.geom\r\n"
                               "F=lit.frag\n"
                               "f=ignored.frag\n"
                               "\n"
                               "D = stone wall.tga\n"
                               "D\n"
                               "D=missing.png\n"
                               "T=transparent\n"
                               "M=emissive");
    ASSERT_TRUE(material);

    std::vector<std::pair<String, ShaderKind>> shaders;
    for (const auto& shader : material->shaderSet->shaders)
        shaders.emplace_back(shader->getName(), shader->kind);
    // Each name is the folder plus the text as written, although the file found for the second is
    // `shaders/fur.geom`.
    EXPECT_THAT(shaders, ElementsAre(Pair("mat/basic.vert", ShaderKind::Vertex),
                                     Pair("mat/..\\Shaders\\Fur.geom", ShaderKind::Geometry),
                                     Pair("mat/lit.frag", ShaderKind::Fragment)));
    ASSERT_EQ(material->textures.count(), 1u);
    EXPECT_EQ(material->textures[0].texture, pool->getTexture("mat/stonewall.tga"));
    EXPECT_EQ(material->get_mode(), DM_EMISSIVE);
    EXPECT_THAT(log.lines(), ElementsAre("ERROR - ResourcePool: couldn't open file:mat/missing.png"));
}

TEST_F(ZMATLoaderTest, ReadsModeAndType) {
    // `length` must not be below the line's own length, or the subtraction wraps round.
    const auto paddedTo = [](size_t length, std::string line) { return line.append(length - line.size(), ' '); };
    // An unknown or absent value brings back the default instead of keeping the earlier one. A
    // line of 511 characters is still read. One of 512 is ignored, but the line after it is read
    // as usual.
    const std::tuple<std::string, zDrawMode, zMaterialType> cases[] = {
        {"", DM_NORMAL, MT_OPAQUE},
        {"M=additive\nT=SkinTranslucent", DM_ADDITIVE, MT_SKIN_TRANSLUCENT},
        {"Type = TRANSLUCENT", DM_NORMAL, MT_TRANSLUCENT},
        {"T=skin\nM=additive\nM=Glow", DM_NORMAL, MT_SKIN},
        {"T=skinTransparent\nM=additive\nM", DM_NORMAL, MT_SKIN_TRANSPARENT},
        {"T=skin\nT=", DM_NORMAL, MT_OPAQUE},
        {paddedTo(511, "M=additive") + "\nT=skin", DM_ADDITIVE, MT_SKIN},
        {paddedTo(512, "M=additive") + "\nT=skin", DM_NORMAL, MT_SKIN},
    };
    for (const auto& [lines, mode, type] : cases) {
        SCOPED_TRACE(lines);
        const auto material = load("ZMA\n" + lines);
        ASSERT_TRUE(material && material->shaderSet);
        EXPECT_TRUE(material->shaderSet->shaders.isEmpty());
        EXPECT_EQ(material->get_mode(), mode);
        EXPECT_EQ(material->get_type(), type);
    }
}

TEST_F(ZMATLoaderTest, SaysWhyAFileIsRefused) {
    const std::string notOurs = "WARNING - ZMATLoader::Load: mat/a.zmat is not a Zorvik Material File";
    const std::string failed = "WARNING - zMATLoader::Load: Failed loading parts of mat/a.zmat";
    const std::string shaderLine = "ERROR - zMATLoader::parseShaderLine :";
    // The case of the header matters, and a folder, as in `V=.`, counts as missing. A line without
    // `=` is reported, yet its name is still looked up with the key in it: `F a.frag` becomes
    // `Fa.frag`.
    const std::pair<const char*, LogCapture::Lines> cases[] = {
        {"ZM", {notOurs}},
        {"zmA", {notOurs}},
        {"ZMB", {"ERROR - Binary zMAT doesn't exist yet! What the hell is going on!?", failed}},
        {"ZMC", {failed}},
        {"ZMA\nV=none.vert\nM=additive", {shaderLine + "mat/none.vert doesn't exist!", failed}},
        {"ZMA\nV=.", {shaderLine + "mat/. doesn't exist!", failed}},
        {"ZMA\nF a.frag", {shaderLine + " invalid shader line!", shaderLine + "mat/Fa.frag doesn't exist!", failed}},
    };
    for (const auto& [text, lines] : cases) {
        EXPECT_FALSE(load(text)) << text;
        EXPECT_THAT(log.lines(), ElementsAreArray(lines));
    }
}

} // namespace
} // namespace Zorvik::Test
