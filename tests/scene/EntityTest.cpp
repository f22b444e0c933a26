/*
 * Checks how an entity's transform changes, which kinds of change its observers hear of, and how a
 * link passes changes on to other entities. A recorder collects the notified kinds in order, so a
 * test can compare both the transform and the notifications. The link tests share an owner, a
 * child and the owner's link; they add the child in some mode, change the owner and read the
 * child. Several also let a child, the owner or the last handle go and check what the link does
 * then.
 */
#include "scene/Entity.h"

#include "scene/Link.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"

#include <gmock/gmock.h>

#include <functional>
#include <numbers>
#include <vector>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

constexpr float QUARTER_TURN = std::numbers::pi_v<float> / 2;

class ChangeRecorder : public zObserver {
public:
    // The entity must outlive the recorder, because the destructor unregisters through the stored
    // reference.
    explicit ChangeRecorder(Entity& entity) : entity(entity) { entity.addObserver(this, 0, &ChangeRecorder::record); }
    ~ChangeRecorder() { entity.removeObserver(this, Observable::Notification::Both); }

    std::vector<int> changes;

private:
    void record(const void*, Observable::UpdateType change) { changes.push_back(change); }

    Entity& entity;
};

SharedPtr<Entity> entityAt(const Vector3& position) {
    auto entity = makeShared<Entity>();
    entity->setPosition(position);
    return entity;
}

TEST(EntityTest, EachSetterChangesTheTransformAndNotifiesItsKind) {
    const Quaternion aboutZ(Vector3::UNIT_Z, QUARTER_TURN);
    const Quaternion aboutX(Vector3::UNIT_X, QUARTER_TURN);
    const Transform start(aboutZ, {1, 0, 0}, {2, 2, 2});
    // Start is turned a quarter about Z, which takes +Y to -X and so tells the frames apart:
    // translate(0, 3, 0) gives (1, 3, 0), but relTranslate(0, 3, 0) gives (1 - 3, 0, 0) = (-2, 0,
    // 0), without the scale of 2. Likewise rotate puts the new turn left of the old one, relRotate
    // right of it. The kinds are 1 for rotation, 2 for position, 4 for scale and 255 for a whole
    // transform.
    const struct {
        std::function<void(Entity&)> change;
        Transform expected;
        std::vector<int> kinds;
    } cases[] = {
        {[](Entity& e) { e.set_xForm({}); }, {}, {255}},
        {[&](Entity& e) { e.set_quaternion(aboutX); }, {aboutX, {1, 0, 0}, {2, 2, 2}}, {1}},
        {[](Entity& e) { e.setRotation(1, 0, 0, QUARTER_TURN); }, {aboutX, {1, 0, 0}, {2, 2, 2}}, {1}},
        {[](Entity& e) { e.rotate(1, 0, 0, QUARTER_TURN); }, {aboutX * aboutZ, {1, 0, 0}, {2, 2, 2}}, {1}},
        {[](Entity& e) { e.relRotate(1, 0, 0, QUARTER_TURN); }, {aboutZ * aboutX, {1, 0, 0}, {2, 2, 2}}, {1}},
        {[](Entity& e) { e.setPosition(1, 2, 3); }, {aboutZ, {1, 2, 3}, {2, 2, 2}}, {2}},
        {[](Entity& e) { e.translate(0, 3, 0); }, {aboutZ, {1, 3, 0}, {2, 2, 2}}, {2}},
        {[](Entity& e) { e.relTranslate(0, 3, 0); }, {aboutZ, {-2, 0, 0}, {2, 2, 2}}, {2}},
        {[](Entity& e) { e.setScale(3); }, {aboutZ, {1, 0, 0}, {3, 3, 3}}, {4}},
        {[](Entity& e) { e.applyScale(1, 2, 3); }, {aboutZ, {1, 0, 0}, {2, 4, 6}}, {4}},
        {[](Entity& e) {
             // The target lies along +Y, so the expected rotation is the identity. The temporary
             // handle keeps the target alive until lookAt returns.
             e.lookAt(entityAt({1, 5, 0}).get());
         },
         {{}, {1, 0, 0}, {2, 2, 2}},
         {1, 255}},
        {[](Entity& e) { e.lookAt(nullptr); }, start, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        Entity entity;
        entity.set_xForm(start);
        // Registered after the start transform is set, so that this change is not recorded.
        const ChangeRecorder recorder(entity);
        test.change(entity);
        EXPECT_TRANSFORM_NEAR(entity.get_xForm(), test.expected);
        EXPECT_EQ(recorder.changes, test.kinds);
    }
}

TEST(EntityTest, CopyKeepsOnlyTypeAndTransform) {
    Entity source(ET_BONE);
    const auto child = makeShared<Entity>();
    source.set_name("source");
    source.setPosition(1, 2, 3);
    source.set_linVel({1, 0, 0});
    source.get_link()->add(child.get());

    Entity copy(source, true);
    EXPECT_EQ(copy.get_entityType(), ET_BONE);
    EXPECT_VEC3_NEAR(copy.get_position(), {1, 2, 3});
    EXPECT_VEC3_NEAR(copy.get_linVel(), {});
    EXPECT_EQ(copy.get_name(), String());
    EXPECT_EQ(copy.get_link()->count(), 0u);
}

class LinkTest : public testing::Test {
protected:
    SharedPtr<Entity> owner = entityAt({10, 0, 0});
    SharedPtr<Entity> child = entityAt({1, 0, 0});
    SharedPtr<Link> link = owner->get_link();
};

TEST_F(LinkTest, OverrideCopiesTheMaskedComponentsAndNotifiesWithTheMask) {
    owner->setScale(3);
    owner->rotate(Vector3::UNIT_Z, 1.0f);
    const ChangeRecorder recorder(*child);
    // The mask limits what is copied and also what is announced: the owner's turn and scale stay
    // out of the child, and the later setScale(4) still arrives as LT_TRANSLATION.
    link->add(child.get(), LM_OVERRIDE, LT_TRANSLATION);
    EXPECT_TRANSFORM_NEAR(child->get_xForm(), {{}, {10, 0, 0}});

    owner->setScale(4);
    EXPECT_THAT(recorder.changes, ElementsAre(LT_TRANSLATION, LT_TRANSLATION));
}

TEST_F(LinkTest, ChildModeKeepsALocalPlaceDownAChain) {
    const auto grandchild = entityAt({0, 1, 0});
    link->add(child.get(), LM_CHILD);
    child->get_link()->add(grandchild.get(), LM_CHILD);
    EXPECT_VEC3_NEAR(grandchild->get_position(), {11, 1, 0});

    owner->setScale(2);
    owner->rotate(Vector3::UNIT_Z, QUARTER_TURN);
    // The child's local (1, 0, 0) is doubled and turned to (0, 2, 0), then added to the owner's
    // (10, 0, 0). The grandchild's (0, 1, 0) becomes (-2, 0, 0) from there, which gives (8, 2, 0).
    EXPECT_VEC3_NEAR(child->get_position(), {10, 2, 0});
    EXPECT_VEC3_NEAR(grandchild->get_position(), {8, 2, 0});
    EXPECT_VEC3_NEAR(grandchild->get_direction(), {-1, 0, 0});
}

TEST_F(LinkTest, RelativeModeIsRigidAboutEveryAxisAndKeepsTheChildsOwnMoves) {
    owner->rotate(Vector3::UNIT_Y, 0.4f);
    child->rotate(Vector3::UNIT_X, 0.3f);
    link->add(child.get(), LM_RELATIVE);
    EXPECT_VEC3_NEAR(child->get_position(), {1, 0, 0});

    child->translate(0, 0, 2);
    child->set_linVel(child->get_direction());
    // Taken after the child's own move, so the later owner changes must preserve that move too.
    const Transform local = owner->get_xForm().inverse() * child->get_xForm();
    owner->rotate(Vector3::UNIT_Z, 1.0f);
    owner->translate(0, 5, 0);
    owner->relRotate(Vector3::UNIT_X, 0.7f);
    EXPECT_TRANSFORM_NEAR(child->get_xForm(), owner->get_xForm() * local, 1e-4f);
    EXPECT_VEC3_NEAR(child->get_linVel(), child->get_direction());
}

TEST_F(LinkTest, ChangeGoesRoundACycleOnce) {
    link->add(child.get());
    child->get_link()->add(owner.get());
    owner->setPosition(1, 2, 3);
    EXPECT_VEC3_NEAR(child->get_position(), {1, 2, 3});
    child->setPosition(4, 5, 6);
    EXPECT_VEC3_NEAR(owner->get_position(), {4, 5, 6});
}

TEST_F(LinkTest, ListsEachLivingChildOnce) {
    auto second = makeShared<Entity>();
    const auto third = makeShared<Entity>();
    // The repeated child, the owner itself and null are ignored, which leaves three entries.
    for (Entity* entity : {child.get(), second.get(), third.get(), child.get(), owner.get(), (Entity*)nullptr})
        link->add(entity);
    ASSERT_EQ(link->count(), 3u);

    link->remove(child.get());
    link->remove(child.get());
    // Removal fills the gap with the last entry: child, second, third becomes third, second.
    EXPECT_EQ(link->get(0), third.get());

    second.reset();
    // The link does not keep a child alive. A dead child still counts and reads as null until the
    // owner's next change drops it.
    EXPECT_EQ(link->count(), 2u);
    EXPECT_EQ(link->get(1), nullptr);
    owner->setPosition(7, 0, 0);
    EXPECT_EQ(link->count(), 1u);
    EXPECT_VEC3_NEAR(child->get_position(), {10, 0, 0});

    const LogCapture log;
    EXPECT_EQ(link->get(1), nullptr);
    EXPECT_THAT(log.errors(), ElementsAre("Array index out of range!"));
}

TEST_F(LinkTest, EndsWithItsOwnerOrItsLastHandle) {
    link->add(child.get());
    link.reset();
    // With both handles gone the link ends, so the child stays at (10, 0, 0), where adding it had
    // put it.
    owner->set_link(nullptr);
    owner->setPosition(0, 0, 0);
    EXPECT_VEC3_NEAR(child->get_position(), {10, 0, 0});

    link = owner->get_link();
    link->add(child.get());
    owner.reset();
    // Without an owner the link has lost its earlier child and takes no new one.
    link->add(child.get());
    EXPECT_EQ(link->count(), 0u);
}

} // namespace
} // namespace Zorvik::Test
