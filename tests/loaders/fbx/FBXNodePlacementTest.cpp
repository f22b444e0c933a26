#include "FBXFixture.h"
#include "animation/ModelAnimation.h"

#include <cmath>
#include <functional>
#include <numbers>

// How a node's properties and its parent place it. The expectations are plain matrix products, written out here.

namespace Zorvik::Test {
namespace {

/// An affine map of column vectors: three rows of a 4 x 4 matrix.
struct Plain {
    double rows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    Plain operator*(const Plain& b) const {
        Plain product;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                product.rows[i][j] = rows[i][0] * b.rows[0][j] + rows[i][1] * b.rows[1][j] + rows[i][2] * b.rows[2][j] +
                                     (j == 3 ? rows[i][3] : 0.0);
        return product;
    }

    [[nodiscard]] Vector3 operator()(const Vector3& p) const {
        double out[3];
        for (int i = 0; i < 3; ++i)
            out[i] = rows[i][0] * p.x + rows[i][1] * p.y + rows[i][2] * p.z + rows[i][3];
        return {out[0], out[1], out[2]};
    }

    /// This one's translation with `linear`'s turn and scaling.
    [[nodiscard]] Plain at(const Plain& linear) const {
        Plain result = linear;
        for (int i = 0; i < 3; ++i)
            result.rows[i][3] = rows[i][3];
        return result;
    }
};

Plain move(double x, double y, double z) {
    return {{{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}}};
}

Plain scale(double x, double y, double z) {
    return {{{x, 0, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}}};
}

Plain turnX(double degrees) {
    const double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
    return {{{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}}};
}

Plain turnY(double degrees) {
    const double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
    return {{{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}}};
}

Plain turnZ(double degrees) {
    const double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
    return {{{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}}};
}

/// `map` takes the points where `expected` does.
void expectSameMap(const auto& map, const Plain& expected, const char* what) {
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)})
        EXPECT_VEC3_NEAR(map(p), expected(p), 1e-4f) << what << " at " << testing::PrintToString(p);
}

class FBXNodePlacementTest : public FBXFixture {
protected:
    /// `file`, written as text, has to load.
    Model& textModel() {
        loaded = load(file.text());
        if (!loaded)
            throw std::runtime_error(testing::PrintToString(log.lines()));
        return *loaded;
    }

    /// Where the point (1, 2, 3) of a mesh under `parent` ends up.
    Vector3 probe(const FBXFile::Properties& properties, FBXFile::Id parent = ROOT) {
        file.mesh("Probe", FBXFile::polygons({1, 2, 3, 0, 0, 0, 1, 0, 0}, {0, 1, ~2}), parent, properties);
        return textModel().getSurface("Probe")->mesh->positions[0];
    }

    /// Half the size of a mesh of a cube 0.508 m wide.
    Vector3 halfSizeOfCube(const FBXFile::Properties& properties, FBXFile::Id parent) {
        constexpr double H = 0.254;
        const Reals corners = {-H, -H, -H, H, -H, -H, H, H, -H, -H, H, -H, -H, -H, H, H, -H, H, H, H, H, -H, H, H};
        file.mesh("Cube", FBXFile::polygons(corners, {0, 1, 2, ~3, 4, 5, 6, ~7}), parent, properties);
        return AABox::around(textModel().getSurface("Cube")->mesh->positions).getSize() * 0.5f;
    }
};

TEST_F(FBXNodePlacementTest, EachInheritTypeTakesOnTheParentsScalingInItsOwnWay) {
    // In inches with Y up, under a parent that is turned about a pivot and stretched unevenly.
    const Plain conversion = {{{0.0254, 0, 0, 0}, {0, 0, -0.0254, 0}, {0, 0.0254, 0, 0}}};
    const FBXFile::Properties parentProperties = {{"Lcl Translation", {1, 2, 3}},
                                                  {"Lcl Rotation", {0, 0, 90}},
                                                  {"Lcl Scaling", {2, 3, 1}},
                                                  {"RotationPivot", {1, 0, 0}}};
    const Plain parent = move(1, 2, 3) * move(1, 0, 0) * turnZ(90) * move(-1, 0, 0) * scale(2, 3, 1);
    const Plain parentTurn = turnZ(90);
    const Plain parentScaling = scale(2, 3, 1);

    const FBXFile::Properties childProperties = {{"Lcl Translation", {1, 0, 0}},  {"Lcl Rotation", {90, 0, 0}},
                                                 {"Lcl Scaling", {1, 1, 2}},      {"RotationPivot", {0, 1, 0}},
                                                 {"ScalingPivot", {0, 0, 1}},     {"ScalingOffset", {0.5, 0, 0}},
                                                 {"GeometricScaling", {3, 1, 1}}, {"GeometricTranslation", {0, 0, 1}}};
    const Plain local = move(1, 0, 0) * move(0, 1, 0) * turnX(90) * move(0, -1, 0) * move(0.5, 0, 0) * move(0, 0, 1) *
                        scale(1, 1, 2) * move(0, 0, -1);
    const Plain geometric = move(0, 0, 1) * scale(3, 1, 1);
    // The translation, with the pivots and offsets, goes through the whole parent whatever the type.
    const Plain placed = parent * local;

    const std::pair<double, Plain> cases[] = {
        {0, placed.at(parentTurn * turnX(90) * parentScaling * scale(1, 1, 2))},
        {1, placed},
        {2, placed.at(parentTurn * turnX(90) * parentScaling * scale(1 / 2.0, 1 / 3.0, 1) * scale(1, 1, 2))},
    };
    for (const auto& [type, global] : cases) {
        file = {};
        file.setSettings({{"UnitScaleFactor", {2.54}}});
        FBXFile::Properties properties = childProperties;
        properties.push_back({"InheritType", {type}});
        const Vector3 expected = (conversion * global * geometric)({1, 2, 3});
        EXPECT_VEC3_NEAR(probe(properties, file.node("Null", "Parent", ROOT, parentProperties)), expected, 1e-5f)
            << type;
    }

    // Without a type of its own, a node takes its template's.
    file = {};
    file.setSettings({{"UnitScaleFactor", {2.54}}});
    file.addTemplate("Model", "FbxNode", {{"InheritType", {2}}});
    const Plain templated = placed.at(parentTurn * turnX(90) * scale(1, 1, 2));
    const auto parentNode = file.node("Null", "Parent", ROOT, parentProperties);
    EXPECT_VEC3_NEAR(probe(childProperties, parentNode), (conversion * templated * geometric)({1, 2, 3}), 1e-5f);
}

TEST_F(FBXNodePlacementTest, AStretchedParentWidensATurnedBox) {
    // A box turned a quarter about Z and made three times as long by its geometry, under a parent stretched 2.9 times
    // along Y, or under a grandparent that is. Rrs takes out only the parent's own scaling.
    const FBXFile::Property turned = {"Lcl Rotation", {0, 0, 90}};
    const FBXFile::Property lengthened = {"GeometricScaling", {3, 1, 1}};
    const FBXFile::Properties stretched = {{"Lcl Scaling", {1, 2.9, 1}}};
    const struct {
        int type;
        bool byGrandparent;
        FBXFile::Properties box;
        Vector3 halfSize;
    } cases[] = {
        {0, false, {turned, lengthened}, {0.7366, 0.762, 0.254}},
        {1, false, {turned, lengthened}, {0.254, 2.2098, 0.254}},
        {2, false, {turned, lengthened}, {0.254, 0.762, 0.254}},
        {2, true, {turned}, {0.7366, 0.254, 0.254}},
        {1, true, {turned}, {0.254, 0.7366, 0.254}},
    };
    for (const auto& [type, byGrandparent, box, halfSize] : cases) {
        file = {};
        FBXFile::Id parent = file.node("Null", "Stretched", ROOT, stretched);
        if (byGrandparent)
            parent = file.node("Null", "Plain", parent);
        FBXFile::Properties properties = box;
        properties.push_back({"InheritType", {double(type)}});
        EXPECT_VEC3_NEAR(halfSizeOfCube(properties, parent), halfSize, 1e-5f) << type << byGrandparent;
    }
}

TEST_F(FBXNodePlacementTest, PreAndPostRotationAndOrderNeedAnActiveRotation) {
    const FBXFile::Properties node = {{"Lcl Translation", {0, 0, 1}}, {"Lcl Rotation", {30, 45, 90}},
                                      {"PreRotation", {0, 0, 45}},    {"PostRotation", {60, 0, 0}},
                                      {"RotationOrder", {4}},         {"RotationPivot", {0, 1, 0}},
                                      {"RotationOffset", {1, 0, 0}}};
    // Z first, then X, then Y; otherwise X, Y, Z. Pivot and offset count either way.
    const Plain active = move(0, 0, 1) * move(1, 0, 0) * move(0, 1, 0) * turnZ(45) * turnY(45) * turnX(30) * turnZ(90) *
                         turnX(-60) * move(0, -1, 0);
    const Plain inactive =
        move(0, 0, 1) * move(1, 0, 0) * move(0, 1, 0) * turnZ(90) * turnY(45) * turnX(30) * move(0, -1, 0);

    using Properties = FBXFile::Properties;
    const struct {
        Properties own;
        Properties classTemplate;
        const Plain& expected;
    } cases[] = {
        {{{"RotationActive", {1}}}, {}, active},
        {{}, {}, inactive},
        {{{"RotationActive", {0}}}, {}, inactive},
        {{{"RotationActive", {1}}, {"RotationSpaceForLimitOnly", {1}}}, {}, inactive},
        {{}, {{"RotationActive", {1}}}, active},
        {{{"RotationActive", {0}}}, {{"RotationActive", {1}}}, inactive},
        {{}, {{"RotationActive", {1}}, {"RotationSpaceForLimitOnly", {1}}}, inactive},
    };
    for (const auto& [own, classTemplate, expected] : cases) {
        file = {};
        if (!classTemplate.empty())
            file.addTemplate("Model", "FbxNode", classTemplate);
        Properties properties = node;
        properties.insert(properties.end(), own.begin(), own.end());
        EXPECT_VEC3_NEAR(probe(properties), expected({1, 2, 3}), 1e-5f) << (&expected == &active);
    }
}

TEST_F(FBXNodePlacementTest, BonesThatUndoTheirParentsScalingArePosedAndBakedByTheirRule) {
    // Hip stretches along its Y, which Knee and Toe take out again. Toe's parent Knee scales only itself.
    const auto hip = file.bone(
        "Hip", ROOT, {{"Lcl Translation", {0, 0, 1}}, {"Lcl Rotation", {0, 0, 90}}, {"Lcl Scaling", {1, 2, 1}}});
    const auto knee = file.bone("Knee", hip,
                                {{"Lcl Translation", {0, 1, 0}},
                                 {"Lcl Rotation", {90, 0, 0}},
                                 {"Lcl Scaling", {1, 1, 3}},
                                 {"InheritType", {2}}});
    // Toe lies along an axis that Knee doesn't scale, so that composing the poses as the engine does is exact.
    const auto toe = file.bone("Toe", knee, {{"Lcl Translation", {1, 0, 0}}, {"InheritType", {2}}});
    const auto layer = file.layer(file.stack("Walk", 0, 1));
    file.animate(layer, hip, "Lcl Scaling", 'Y', {{0, 1}, {2, 4}});
    file.animate(layer, knee, "Lcl Rotation", 'X', {{0}, {90}});
    file.animate(layer, toe, "Lcl Translation", 'X', {{0}, {1}});

    const auto hipAt = [](double stretch) { return move(0, 0, 1) * turnZ(90) * scale(1, stretch, 1); };
    const auto kneeAt = [&](double stretch) {
        const Plain parentTurn = turnZ(90);
        const Plain parentScaling = scale(1, stretch, 1);
        return (hipAt(stretch) * move(0, 1, 0))
            .at(parentTurn * turnX(90) * parentScaling * scale(1, 1 / stretch, 1) * scale(1, 1, 3));
    };
    const auto toeAt = [&](double stretch) {
        const Plain parentTurn = turnZ(90) * turnX(90);
        const Plain parentScaling = scale(1, 1, 3);
        return (kneeAt(stretch) * move(1, 0, 0)).at(parentTurn * parentScaling * scale(1, 1, 1 / 3.0));
    };

    // At rest Hip is stretched twice. As the root bone it keeps the identity, and the others are posed relative to it.
    textModel();
    const Array<zBindPose>& poses = loaded->bindPoses;
    ASSERT_EQ(poses.count(), 3u);
    const Plain hipAtRest = hipAt(2);
    expectSameMap([&](const Vector3& p) { return hipAtRest(poses[1].transform.transformPoint(p)); }, kneeAt(2),
                  "Knee's pose");
    expectSameMap([&](const Vector3& p) { return hipAtRest(poses[2].transform.transformPoint(p)); }, toeAt(2),
                  "Toe's pose");

    // Half way, Hip is stretched three times. The skeleton places each bone by its own product with its parent.
    const ModelKeyFrame& frame = *dynamic_cast<ModelAnimation&>(**loaded->animations.get("Walk")).getFrame(15);
    const Transform hipPlace = *frame.find(0);
    const Transform kneePlace = hipPlace * *frame.find(1);
    const Transform toePlace = kneePlace * *frame.find(2);
    expectSameMap([&](const Vector3& p) { return hipPlace.transformPoint(p); }, hipAt(3), "Hip");
    expectSameMap([&](const Vector3& p) { return kneePlace.transformPoint(p); }, kneeAt(3), "Knee");
    expectSameMap([&](const Vector3& p) { return toePlace.transformPoint(p); }, toeAt(3), "Toe");
}

TEST_F(FBXNodePlacementTest, BonesWithoutKeysAreBakedWhereTheirRuleFollowsAKeyedScaling) {
    // Hip's stretch is keyed, along its Y or alike on every axis; Knee has no keys of its own. Under the even stretch
    // the skeleton's product with the pose of a Knee that inherits Hip's whole transform is exact, and so it is for one
    // that inherits Hip's turn and stretch in turn, which an even stretch makes one.
    const auto hipAt = [](double stretch, bool even) {
        return move(0, 0, 1) * turnZ(90) * scale(even ? stretch : 1, stretch, even ? stretch : 1);
    };
    const Plain kneeTurn = turnZ(90) * turnX(90);
    const struct {
        int inheritType;
        bool even;
        bool baked; ///< Otherwise Knee gets no entries, and the skeleton places it by its pose.
        std::function<Plain(double)> kneeAt;
    } cases[] = {
        {0, false, true,
         [&](double s) { return (hipAt(s, false) * move(0, 1, 0)).at(kneeTurn * scale(1, s, 1) * scale(1, 1, 3)); }},
        {1, false, true, [&](double s) { return hipAt(s, false) * move(0, 1, 0) * turnX(90) * scale(1, 1, 3); }},
        {2, false, true, [&](double s) { return (hipAt(s, false) * move(0, 1, 0)).at(kneeTurn * scale(1, 1, 3)); }},
        {0, true, false,
         [&](double s) { return (hipAt(s, true) * move(0, 1, 0)).at(kneeTurn * scale(s, s, s) * scale(1, 1, 3)); }},
        {1, true, false, [&](double s) { return hipAt(s, true) * move(0, 1, 0) * turnX(90) * scale(1, 1, 3); }},
        {2, true, true, [&](double s) { return (hipAt(s, true) * move(0, 1, 0)).at(kneeTurn * scale(1, 1, 3)); }},
    };
    for (const auto& [inheritType, even, baked, kneeAt] : cases) {
        SCOPED_TRACE(testing::Message() << inheritType << (even ? " even" : ""));
        file = {};
        const auto hip = file.bone("Hip", ROOT,
                                   {{"Lcl Translation", {0, 0, 1}},
                                    {"Lcl Rotation", {0, 0, 90}},
                                    {"Lcl Scaling", {even ? 2.0 : 1.0, 2, even ? 2.0 : 1.0}}});
        file.bone("Knee", hip,
                  {{"Lcl Translation", {0, 1, 0}},
                   {"Lcl Rotation", {90, 0, 0}},
                   {"Lcl Scaling", {1, 1, 3}},
                   {"InheritType", {double(inheritType)}}});
        const auto layer = file.layer(file.stack("Walk", 0, 1));
        file.animate(layer, hip, "Lcl Scaling", even ? "XYZ" : "Y", {{0, 1}, {2, 4}});
        auto& walk = dynamic_cast<ModelAnimation&>(**textModel().animations.get("Walk"));
        const Transform pose = loaded->bindPoses[1].transform.relativeTo(loaded->bindPoses[0].transform);
        for (const uint32_t frame : {0u, 15u, 30u}) {
            SCOPED_TRACE(frame);
            const double stretch = 2 + frame / 15.0;
            const Transform* knee = walk.getFrame(frame)->find(1);
            ASSERT_EQ(knee != nullptr, baked);
            const Transform kneeThen = *walk.getFrame(frame)->find(0) * (knee ? *knee : pose);
            expectSameMap([&](const Vector3& p) { return kneeThen.transformPoint(p); }, kneeAt(stretch), "Knee");
        }
    }
}

// A parent stretched along X from 1 to 2 over a second, with children at (1, 0, 0) turned 45 degrees about Z: Zero of
// inherit type 0 and Two of type 2. Tip lies one unit along Zero without keys of its own, and Held does too, held there
// by keys. Worked by hand for a stretch s: Zero is R(45) * diag(s, 1, 1), Two R(45), both at (s, 0, 0); Tip and Held
// are at (s, 0, 0) + R(45) (s, 0, 0), which is (2 + sqrt 2, sqrt 2, 0) at the end. The skeleton's product of the
// entries, and of the poses of bones without, has to give just that, in FBX 7 and 6.
TEST_F(FBXNodePlacementTest, ChildrenOfAStretchedParentAreWhereTheirRuleSays) {
    using Record = FBXFile::Record;
    const auto parent = file.bone("Parent");
    const auto layer = file.layer(file.stack("Walk", 0, 1));
    file.animate(layer, parent, "Lcl Scaling", 'X', {{0, 1}, {1, 2}});
    for (const auto& [name, type] : {std::pair{"Zero", 0}, {"Two", 2}}) {
        const auto child =
            file.bone(name, parent,
                      {{"Lcl Translation", {1, 0, 0}}, {"Lcl Rotation", {0, 0, 45}}, {"InheritType", {double(type)}}});
        if (type == 0) {
            file.bone("Tip", child, {{"Lcl Translation", {1, 0, 0}}});
            file.animate(layer, file.bone("Held", child, {{"Lcl Translation", {1, 0, 0}}}), "Lcl Translation", 'X',
                         {{0, 1}, {1, 1}});
        }
    }

    FBX6File fbx6 = fbx6MeshFile("Body", {});
    const auto bone = [&](const std::string& name, const std::string& above, Reals translation, Reals rotation,
                          double type) {
        Record properties{"Properties60", {}, {{"Property", {"InheritType", "enum", "", type}}}};
        for (const auto& [property, numbers] : {std::pair{"Lcl Translation", translation}, {"Lcl Rotation", rotation}})
            properties.children.push_back({"Property", {property, property, "A+", numbers[0], numbers[1], numbers[2]}});
        fbx6.sections[1].children.push_back(
            {"Model", {"Model::" + name, "Limb"}, {properties, {"TypeFlags", {"Skeleton"}}}});
        fbx6.sections[2].children.push_back({"Connect", {"OO", "Model::" + name, "Model::" + above}});
    };
    bone("Parent", "Scene", {0, 0, 0}, {0, 0, 0}, 1);
    bone("Zero", "Parent", {1, 0, 0}, {0, 0, 45}, 0);
    bone("Tip", "Zero", {1, 0, 0}, {0, 0, 0}, 1);
    bone("Held", "Zero", {1, 0, 0}, {0, 0, 0}, 1);
    bone("Two", "Parent", {1, 0, 0}, {0, 0, 45}, 2);
    const auto keys = [](const std::string& name, const std::string& property, double from, double to) {
        const Record x{"Channel",
                       {"X"},
                       {{"Default", {from}},
                        {"KeyCount", {2}},
                        {"Key", {int64_t{0}, from, 'L', int64_t(FBXFile::SECOND), to, 'L'}}}};
        return Record{"Model", {"Model::" + name}, {{"Channel", {"Transform"}, {{"Channel", {property}, {x}}}}}};
    };
    fbx6.sections.push_back({"Takes",
                             {},
                             {{"Take",
                               {"Walk"},
                               {{"LocalTime", {int64_t{0}, int64_t(FBXFile::SECOND)}},
                                keys("Parent", "S", 1, 2),
                                keys("Held", "T", 1, 1)}}}});

    for (const auto& [form, bytes] : {std::pair{"FBX 7", file.binary()}, {"FBX 6", fbx6.text()}}) {
        SCOPED_TRACE(form);
        loaded = load(bytes);
        ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
        const auto boneNamed = [&](const char* name) {
            for (uint32_t i = 0; i < loaded->bindPoses.count(); ++i)
                if (loaded->bindPoses[i].name == name)
                    return i;
            throw std::runtime_error(std::string("No bone ") + name);
        };
        auto& walk = dynamic_cast<ModelAnimation&>(**loaded->animations.get("Walk"));
        for (const uint32_t frame : {0u, 15u, 30u}) {
            SCOPED_TRACE(frame);
            const double s = 1 + frame / 30.0;
            const ModelKeyFrame& keyframe = *walk.getFrame(frame);
            // A bone without entries the skeleton places by its pose under its parent's.
            const auto entry = [&](const char* name) {
                const uint32_t bone = boneNamed(name);
                if (const Transform* found = keyframe.find(bone))
                    return *found;
                const zBindPose& pose = loaded->bindPoses[bone];
                return pose.transform.relativeTo(loaded->bindPoses[pose.parent].transform);
            };
            const Transform parentPlace = entry("Parent");
            const Transform zero = parentPlace * entry("Zero");
            const Transform two = parentPlace * entry("Two");
            const Quaternion turned({0, 0, 1}, float(std::numbers::pi / 4));
            EXPECT_QUAT_NEAR(zero.get_quaternion(), turned);
            EXPECT_VEC3_NEAR(zero.get_scale(), Vector3(s, 1, 1), 1e-5f);
            EXPECT_VEC3_NEAR(zero.get_position(), Vector3(s, 0, 0), 1e-5f);
            EXPECT_QUAT_NEAR(two.get_quaternion(), turned);
            EXPECT_VEC3_NEAR(two.get_scale(), Vector3(1, 1, 1), 1e-5f);
            EXPECT_VEC3_NEAR(two.get_position(), Vector3(s, 0, 0), 1e-5f);
            for (const char* tip : {"Tip", "Held"})
                EXPECT_VEC3_NEAR((zero * entry(tip)).get_position(),
                                 Vector3(s + s / std::sqrt(2.0), s / std::sqrt(2.0), 0), 1e-5f)
                    << tip;
        }
    }
}

TEST_F(FBXNodePlacementTest, AChildWithoutKeysFollowsATurnedParentsStretch) {
    // A parent turned a quarter about Z and stretched along its X from 1 to 2, with a child at (1, 0, 0) that has no
    // keys: the child is at (0, s, 0) for a stretch s, turned as its parent and stretched as it along the parent's X.
    const auto parent = file.bone("Parent", ROOT, {{"Lcl Rotation", {0, 0, 90}}});
    file.bone("Child", parent, {{"Lcl Translation", {1, 0, 0}}});
    file.animate(file.layer(file.stack("Walk", 0, 1)), parent, "Lcl Scaling", 'X', {{0, 1}, {1, 2}});
    auto& walk = dynamic_cast<ModelAnimation&>(**textModel().animations.get("Walk"));
    for (const uint32_t frame : {0u, 15u, 30u}) {
        SCOPED_TRACE(frame);
        const double s = 1 + frame / 30.0;
        const Transform* child = walk.getFrame(frame)->find(1);
        ASSERT_NE(child, nullptr);
        const Transform placed = *walk.getFrame(frame)->find(0) * *child;
        expectSameMap([&](const Vector3& p) { return placed.transformPoint(p); },
                      move(0, s, 0) * turnZ(90) * scale(s, 1, 1), "Child");
    }
}

} // namespace
} // namespace Zorvik::Test
