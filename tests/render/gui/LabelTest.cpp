#include "render/gui/Label.h"

#include "core/shapes/Sphere.h"
#include "render/Model.h"
#include "render/Textures.h"
#include "scene/resources/BitmapFont.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"

#include <gtest/gtest.h>

namespace Zorvik::Test {

namespace {

class LabelTest : public testing::Test {
protected:
    LabelTest() {
        font->common.lineHeight = 32;
        font->averageWidth = 8;
        font->tabWidth = 32;
        font->pages = {blackTexture(64, 100), blackTexture(64, 64), nullptr};
        addGlyph('A', 0);
        addGlyph('B', 0);
        addGlyph(0xE9, 0);
        addGlyph(' ', 0);
        addGlyph('1', 1);
        addGlyph('2', 2);
        addGlyph('9', 9);
        font->kerning['B'].insert('A', -3);
        label->set_font(font.get());
    }

    ~LabelTest() override { EXPECT_TRUE(log.errors().empty()); }

    /// All are 10 by 20, lie 1 to the right of the pen and 4 below it, and advance it by 12.
    void addGlyph(uint32_t id, uint8_t page) { font->chars.insert(id, {id, 16, 30, 10, 20, 1, 4, 12, page}); }

    [[nodiscard]] const Mesh& mesh() const { return *label->get_model()->getSurface(0)->mesh; }

    /// The lower left corner of the last quad.
    Vector3 lastCornerOf(const char* text) {
        label->set_text(text);
        return mesh().positions[mesh().positions.count() - 4];
    }

    LogCapture log;
    SharedPtr<BitmapFont> font = makeShared<BitmapFont>("test.fnt");
    SharedPtr<Label> label = makeShared<Label>(nullptr, "");
};

TEST_F(LabelTest, MovesThePen) {
    const std::pair<const char*, float> penBeforeLastGlyph[] = {
        {"A", 0},     {"BA", 12},      {"AB", 9},        {"A B", 17},  {"A?B", 17},   {"\tA", 32},
        {"A\tA", 32}, {"    \tA", 64}, {"\xE9\xE9", 12}, {"A29B", 36}, {"AAA\nA", 0}, {"A\nB", -3},
    };
    for (const auto& [text, pen] : penBeforeLastGlyph)
        EXPECT_EQ(lastCornerOf(text).x, pen + 1) << text;
    EXPECT_EQ(lastCornerOf("A").z, -24);
    EXPECT_EQ(lastCornerOf("A\n\nA").z, -24 - 64);

    label->set_padding({-40, 5});
    EXPECT_VEC3_NEAR(lastCornerOf("A\nA"), Vector3(-39, 0, -56));
    EXPECT_EQ(lastCornerOf("\tA").x, 1);
    font->tabWidth = 0;
    EXPECT_EQ(lastCornerOf("\tA").x, -39);
}

TEST_F(LabelTest, TakesTheSizeOfItsTextAndAlignsByIt) {
    const auto parent = makeShared<GuiElement>(100.0f, 100.0f);
    label->setParent(parent.get());
    label->set_hAlign(GHA_RIGHT);
    label->set_vAlign(GVA_BOTTOM);
    label->hide();
    label->set_text("AA\nA \n");
    EXPECT_VEC3_NEAR(label->get_position(), Vector3(100 - 23, 0, 56 - 100));
    EXPECT_FALSE(label->get_model()->visible);

    label->set_font(nullptr);
    label->set_text("");
    EXPECT_EQ(label->get_width(), 23);

    label->set_font(font.get());
    EXPECT_EQ(label->get_width(), 0);
    EXPECT_EQ(label->get_model()->getSurfaceCount(), 0u);
}

TEST_F(LabelTest, EachPageDrawsItsOwnGlyphsOfOneMesh) {
    label->set_text("1A291");
    const Model& model = *label->get_model();
    ASSERT_EQ(model.getSurfaceCount(), 2u);
    EXPECT_EQ(model.surfaces[0]->mesh, model.surfaces[1]->mesh);
    EXPECT_EQ(model.surfaces[1]->material->textures[0].texture, font->pages[1]);

    const SharedPtr<Mesh> letters = model.surfaces[0]->extractMesh();
    const SharedPtr<Mesh> digits = model.surfaces[1]->extractMesh();
    ASSERT_EQ(letters->indices.count(), 6u);
    ASSERT_EQ(digits->indices.count(), 12u);
    EXPECT_EQ(letters->positions[0].x, 13);
    EXPECT_EQ(digits->positions[4].x, 49);
    EXPECT_VEC2_NEAR(letters->texCoords[0], Vector2(16.0f / 64, 50.0f / 100));
    EXPECT_VEC2_NEAR(digits->texCoords[2], Vector2(26.0f / 64, 34.0f / 64));
}

TEST_F(LabelTest, FindsItsGlyphsOnAPageThatWasPadded) {
    font->pages[0]->getTexCoordScale();
    label->set_text("A");
    EXPECT_VEC2_NEAR(mesh().texCoords[0], Vector2(16.0f / 64, 50.0f / 128));
}

TEST_F(LabelTest, CenteringMovesEveryPageOnceAndTheBoundsAlong) {
    label->set_text("A1");
    label->centerMesh();
    EXPECT_EQ(mesh().positions[0].x, 1 - 11.5f);
    EXPECT_EQ(mesh().positions[4].x, 13 - 11.5f);
    EXPECT_VEC3_NEAR(static_cast<const Sphere*>(label->getBoundingShape())->getCenter(), Vector3(0.5f, 0, -14));
}

} // namespace

} // namespace Zorvik::Test
