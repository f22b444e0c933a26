#include "render/gui/Label.h"
#include "render/gui/Panel.h"
#include "scene/resources/BitmapFont.h"
#include "scene/resources/ResourcePool.h"
#include "support/Files.h"
#include "support/RenderFixture.h"

#include <string>

namespace Zorvik::Test {

namespace {

/// One unit is one pixel, and the origin is the window's top left corner.
class GuiDrawingTest : public RenderTest {
protected:
    GuiDrawingTest() { camera->setOrthogonal(0, SIZE, 0, -float(SIZE), -10, 10); }

    SharedPtr<Label> addLabel(const String& text, float x, float y) {
        auto label = makeShared<Label>(font.get(), text);
        label->setPosition(x, -1, -y);
        scene->add(label.get());
        return label;
    }

    /// The window's top left corner as text, with # for white.
    std::string sketch(uint32_t width, uint32_t height) const {
        const std::vector<Color> picture = window.picture();
        std::string text;
        for (uint32_t y = 0; y < height; ++y, text += '\n')
            for (uint32_t x = 0; x < width; ++x)
                text += picture[y * SIZE + x].r > 0.98f ? '#' : '.';
        return text;
    }

    SharedPtr<ResourcePool> pool = makeShared<ResourcePool>();
    SharedPtr<BitmapFont> font = pool->getBitmapFont(sourcePath("Assets/Fonts/Sans14.fnt").c_str());
};

TEST_F(GuiDrawingTest, SuppliedFontReadsAsText) {
    addLabel("Ty 7\xE9", 0, 0);
    draw();
    EXPECT_EQ(sketch(48, 17), "................................................\n"
                              ".........................................##.....\n"
                              "........................................##......\n"
                              ".########.................########......#.......\n"
                              "....##..........................##..............\n"
                              "....##...##.....##.............##.....####......\n"
                              "....##....##...##..............##....##..##.....\n"
                              "....##....##...##.............###...##....##....\n"
                              "....##....##...##.............##....########....\n"
                              "....##.....##.##.............###....##..........\n"
                              "....##.....##.##.............##.....##..........\n"
                              "....##......#.##............###......##....#....\n"
                              "....##......###.............##........#####.....\n"
                              ".............##.................................\n"
                              "............###.................................\n"
                              "..........####..................................\n"
                              "................................................\n");
}

TEST_F(GuiDrawingTest, TreeShowsWhereItIsLaidOutUntilItIsHidden) {
    const auto frame = makeShared<Panel>(100.0f, 60.0f);
    frame->get_model()->setMaterial(unlit(Color::BLUE).get());
    frame->setPosition(10, 0, -20);
    frame->set_padding({4, 4});
    scene->add(frame.get());

    const auto corner = makeShared<Panel>(20.0f, 20.0f);
    const SharedPtr<Material> stripes = unlit(Color::WHITE);
    stripes->addTexture({{}, makeTexture(1, 2, {Color::RED, Color::GREEN})});
    corner->get_model()->setMaterial(stripes.get());
    corner->setPosition(0, -1, 0);
    corner->setParent(frame.get());
    corner->set_hAlign(GHA_RIGHT);
    corner->set_vAlign(GVA_BOTTOM);

    const SharedPtr<Label> label = addLabel("L", 10, 20);
    label->setParent(frame.get());
    draw();
    EXPECT_PIXEL(window.pixel(9, 20), Color::BLACK);
    EXPECT_PIXEL(window.pixel(10, 20), Color::BLUE);
    EXPECT_PIXEL(window.pixel(86, 56), Color::GREEN);
    EXPECT_PIXEL(window.pixel(105, 75), Color::RED);
    EXPECT_PIXEL(window.pixel(106, 76), Color::BLUE);
    EXPECT_PIXEL(window.pixel(16, 30), Color::WHITE);
    EXPECT_PIXEL(window.pixel(20, 30), Color::BLUE);

    frame->hide();
    draw();
    EXPECT_EQ(window.picture(), std::vector<Color>(SIZE * SIZE, Color::BLACK));
}

TEST_F(GuiDrawingTest, EachGlyphComesFromItsOwnPage) {
    font = makeShared<BitmapFont>("pages.fnt");
    font->pages = {makeTexture(1, 1, {Color::RED}), makeTexture(1, 1, {Color::GREEN})};
    font->chars.insert('r', {'r', 0, 0, 1, 1, 0, 0, 1, 0});
    font->chars.insert('g', {'g', 0, 0, 1, 1, 0, 0, 1, 1});
    addLabel("grg", 0, 0);
    draw();
    EXPECT_PIXEL(window.pixel(0, 0), Color::GREEN);
    EXPECT_PIXEL(window.pixel(1, 0), Color::RED);
    EXPECT_PIXEL(window.pixel(2, 0), Color::GREEN);
}

TEST_F(GuiDrawingTest, ChangingTextsLeaveGLObjectsAndMemoryLevel) {
    std::vector<SharedPtr<Label>> labels(200);
    for (SharedPtr<Label>& label : labels)
        label = addLabel("", 0, 0);
    const auto usageAfter = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (const SharedPtr<Label>& label : labels)
                label->set_text(concat("Frame ", 100 + frame));
            renderer->render();
        }
        // One frame lets go of the last, and the next deletes what that held.
        draw();
        draw();
        return window.measureUsage();
    };

    // Leaked meshes alone would take about 0.4 MB a frame.
    constexpr size_t SLACK = 3 << 20;
    const Usage early = usageAfter(6);
    const Usage late = usageAfter(30);
    EXPECT_GT(early.glObjects, 200);
    EXPECT_EQ(late.glObjects, early.glObjects);
    EXPECT_LT(late.heapBytes, early.heapBytes + SLACK);
}

} // namespace

} // namespace Zorvik::Test
