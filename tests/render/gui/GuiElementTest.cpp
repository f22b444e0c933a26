#include "animation/Blender.h"
#include "render/Model.h"
#include "render/gui/Panel.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/SceneFixtures.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {

namespace {

using testing::ElementsAre;

class GuiElementTest : public testing::Test {
protected:
    GuiElementTest() {
        parent->setPosition(1000, 50, 2000);
        parent->set_padding({10, 20});
        child->setPosition(1030, 49, 1960);
        child->setParent(parent.get());
        child->set_margin({5, 7});
    }

    [[nodiscard]] Vector3 offset() const { return child->get_position() - parent->get_position(); }

    LogCapture log;
    SharedPtr<Panel> parent = makeShared<Panel>(400.0f, 300.0f);
    SharedPtr<Panel> child = makeShared<Panel>(100.0f, 20.0f);
};

TEST_F(GuiElementTest, AlignsByMarginPaddingAndScale) {
    const struct {
        zGuiHAlignment horizontal;
        zGuiVAlignment vertical;
        Vector3 parentScale;
        Vector3 childScale;
        Vector2 rightAndDown;
    } cases[] = {
        {GHA_LEFT, GVA_TOP, {1, 1, 1}, {1, 1, 1}, {15, 27}},
        {GHA_RIGHT, GVA_BOTTOM, {1, 1, 1}, {1, 1, 1}, {285, 253}},
        {GHA_CENTER, GVA_CENTER, {1, 1, 1}, {1, 1, 1}, {150, 140}},
        // Heights take the y scale; margins and paddings take the x scale in both directions.
        {GHA_LEFT, GVA_BOTTOM, {2, 3, 7}, {4, 5, 9}, {20 + 20, 900 - 100 - 40 - 28}},
        {GHA_RIGHT, GVA_CENTER, {2, 3, 7}, {4, 5, 9}, {800 - 400 - 20 - 20, 400}},
        {GHA_CENTER, GVA_TOP, {2, 3, 7}, {4, 5, 9}, {200, 40 + 28}},
    };
    for (const auto& test : cases) {
        parent->setScale(test.parentScale);
        child->setScale(test.childScale);
        child->set_hAlign(test.horizontal);
        child->set_vAlign(test.vertical);
        EXPECT_VEC2_NEAR(Vector2(offset().x, -offset().z), test.rightAndDown, 1e-3f);
    }
}

TEST_F(GuiElementTest, UnalignedElementTakesItsInsetOnce) {
    const Vector3 inset(30 + 15, -1, -40 - 27);
    EXPECT_VEC3_NEAR(offset(), inset);

    child->resize(50, 50);
    child->setParent(nullptr);
    child->setParent(parent.get());
    EXPECT_VEC3_NEAR(offset(), inset);

    parent->setScale(2);
    EXPECT_VEC3_NEAR(offset(), inset * 2.0f);
    child->resize(60, 60);
    EXPECT_VEC3_NEAR(offset(), inset * 2.0f);

    child->set_margin({6, 7});
    EXPECT_VEC3_NEAR(offset(), inset * 2.0f + Vector3(2, 0, 0));
}

TEST_F(GuiElementTest, DescendantsFollowButAlignOnlyWhenTheyChange) {
    const auto grandchild = makeShared<Panel>(10.0f, 10.0f);
    grandchild->setParent(child.get());
    grandchild->set_hAlign(GHA_RIGHT);
    child->set_hAlign(GHA_RIGHT);

    parent->translate(7, 0, 0);
    parent->resize(200, 300);
    EXPECT_FLOAT_EQ(grandchild->get_position().x, 1007 + 285 + 90);
    child->set_hAlign(GHA_RIGHT);
    EXPECT_FLOAT_EQ(grandchild->get_position().x, 1007 + 85 + 90);
}

TEST_F(GuiElementTest, ChildKeepsItsPlaceInAParentThatIsScaledToNothing) {
    const Vector3 before = offset();
    parent->setScale(0);
    child->resize(1, 1);
    parent->setScale(1);
    EXPECT_VEC3_NEAR(offset(), before);
    EXPECT_VEC3_NEAR(child->get_scale(), Vector3::ONE);
}

TEST_F(GuiElementTest, ChildKeepsThePlaceThatAnAnimationGaveIt) {
    const Vector3 before = offset();
    Blender blender;
    blender.invalidate(Observable::UPDATE_POSITION);
    blender.apply(*child, {{}, child->get_position() + Vector3(100, 0, 0)}, Transform::IDENTITY);
    parent->translate(0, 0, 5);
    EXPECT_VEC3_NEAR(offset(), before + Vector3(100, 0, 0));
}

TEST_F(GuiElementTest, BadParentsAndAlignmentsChangeNothing) {
    const auto grandchild = makeShared<GuiElement>();
    grandchild->setParent(child.get());
    const Vector3 before = offset();

    child->setParent(child.get());
    parent->setParent(grandchild.get());
    child->set_vAlign(zGuiVAlignment(4));
    child->set_hAlign(zGuiHAlignment(4));

    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_VEC3_NEAR(offset(), before);
    const auto refusal = testing::HasSubstr("its own parent");
    EXPECT_THAT(log.warnings(), ElementsAre(refusal, refusal, "Invalid Horizontal Alignment for this element"));
}

TEST_F(GuiElementTest, EitherSideMayEndFirst) {
    const auto last = makeShared<GuiElement>();
    last->setParent(parent.get());
    makeShared<GuiElement>()->setParent(parent.get());
    EXPECT_EQ(parent->getChildren(), (Array<GuiElement*>{child.get(), last.get()}));
    parent->translate(1, 0, 0);

    const Vector3 position = child->get_position();
    parent.reset();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(last->getParent(), nullptr);
    EXPECT_VEC3_NEAR(child->get_position(), position);
}

TEST_F(GuiElementTest, HidingReachesTheDescendantsOfTheMoment) {
    parent->hide();
    child->resize(5, 5);
    EXPECT_FALSE(child->get_model()->visible);

    const auto late = makeShared<Panel>();
    late->setParent(child.get());
    EXPECT_FALSE(late->isHidden());

    late->hide();
    parent->show();
    EXPECT_TRUE(late->get_model()->visible);
}

TEST_F(GuiElementTest, ChildrenEnterScenesWithTheirParentButDoNotLeave) {
    const auto first = makeShared<Scene>();
    const auto second = makeShared<Scene>();
    first->add(parent.get());
    makeShared<Panel>()->setParent(parent.get());
    makeShared<Panel>()->setParent(parent.get());
    EXPECT_EQ(objectsIn(*first).size(), 4u);

    first->remove(parent.get());
    EXPECT_EQ(objectsIn(*first).size(), 3u);
    second->add(parent.get());
    EXPECT_EQ(objectsIn(*first).size(), 0u);
    EXPECT_EQ(objectsIn(*second).size(), 4u);

    // The two that only the scene held end on the way.
    parent->setScene(nullptr);
    EXPECT_EQ(objectsIn(*second).size(), 0u);
    EXPECT_EQ(parent->getChildren().count(), 1u);
    EXPECT_TRUE(log.warnings().empty());
}

TEST(GuiTreeTest, EachLevelOfADeepTreeEntersASceneOnce) {
    struct Counting : GuiElement {
        void onSceneChanged() override {
            if (++visits == 1)
                GuiElement::onSceneChanged();
        }
        int visits = 0;
    };
    std::vector<SharedPtr<Counting>> chain(30);
    for (size_t depth = 0; depth < chain.size(); ++depth) {
        chain[depth] = makeShared<Counting>();
        chain[depth]->setParent(depth > 0 ? chain[depth - 1].get() : nullptr);
    }

    const auto scene = makeShared<Scene>();
    scene->add(chain[0].get());
    for (const SharedPtr<Counting>& element : chain) {
        EXPECT_EQ(element->get_scene(), scene.get());
        EXPECT_EQ(element->visits, 1);
    }
}

} // namespace

} // namespace Zorvik::Test
