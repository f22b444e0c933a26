/*
 * Holds the intersection and containment tests of the shapes against a slower reference. makeTwins
 * builds a random shape together with a Solid of the same body, the shape gives its answer, and a
 * Tally compares that with a gap measured on the Solid. Near-touching cases are left out because
 * rounding decides them. Some shape tests look along face normals only, so they are held to that
 * rule and, separately, to not missing a real overlap. The last tests use fixed shapes for
 * touching, degenerate rays and pairs that have no test.
 */
#include "core/shapes/Overlap.h"

#include "core/shapes/Frustum.h"
#include "core/shapes/Solid.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/RandomMath.h"

namespace Zorvik::Test {

namespace {

using Type = ShapeType;
using Pair = std::pair<ShapeType, ShapeType>;

/// Closer than this to touching, rounding may decide either way.
constexpr float MARGIN = 1e-3f;

/// A random polyhedral shape, which may be mirrored, and the same body built without it.
struct Twins {
    // The shape under test, kept through its base class so that one loop can handle different
    // types.
    std::unique_ptr<Shape> shape;
    // The reference body, already placed in the world.
    Solid solid;
};

// Size goes into the scale of the placement and into the height of pyramids and frustums. A
// frustum ignores scale, so the height is its only way to become larger or smaller.
Twins makeTwins(ShapeType type, RandomMath& random, float size) {
    Transform placement = random.transform(2);
    placement.applyScale(size);
    // The shape gets the whole placement, but the solid gets only the part that this type obeys.
    // The local shape ends with the call, so a clone is returned.
    const auto place = [&](auto shape, const Solid& solid, const Transform& effect) {
        shape.update(placement);
        return Twins{shape.clone(), solid.placed(effect)};
    };
    const float height = random.between(1, 4) * size;
    const Vector2 angles(random.between(0.2f, 1), random.between(0.2f, 1));
    const Solid pyramid = Solid::pyramid(height, angles.x, angles.y);

    switch (type) {
    // An aligned box ignores rotation, so its solid gets none.
    case Type::AABox: return place(AABox(), Solid::cube(), {{}, placement.get_position(), placement.get_scale()});
    case Type::Box: return place(Box(), Solid::cube(), placement);
    case Type::Convex: return place(Solid::tetrahedron().toConvex(), Solid::tetrahedron(), placement);
    case Type::Pyramid: {
        Pyramid shape;
        shape.set(height, angles.x, angles.y);
        return place(shape, pyramid, placement);
    }
    // Any type without a case of its own ends up here as a frustum, so a new type has to be added
    // above.
    default: {
        Frustum shape;
        shape.set(0.5f, height, angles.x, angles.y);
        // The solid is the full pyramid up to the apex and is not scaled: a frustum does not cut
        // off its near end and ignores scale.
        return place(shape, pyramid, {placement.get_quaternion(), placement.get_position()});
    }
    }
}

/// Holds answers against the truth, and makes sure that both kinds occurred.
class Tally {
public:
    static constexpr int ROUNDS = 1500;

    // The checks run when the tally goes out of scope. Declared after SCOPED_TRACE it is destroyed
    // first, while the trace still names the pair.
    ~Tally() {
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(yes, 15);
        EXPECT_GT(no, 15);
    }

    // A true answer is wrong only if surely false, and the other way round. When neither flag is
    // set, as for a gap of 0.0005, the round counts for nothing.
    void add(bool answer, bool surelyTrue, bool surelyFalse) {
        wrong += answer ? surelyFalse : surelyTrue;
        yes += surelyTrue;
        no += surelyFalse;
    }
    /// The answer must be true for a negative gap and false for a positive one.
    void add(bool answer, float gap) { add(answer, gap<-MARGIN, gap> MARGIN); }

private:
    int wrong = 0;
    // yes and no count what the reference is sure of, not what the shape answered, so they show
    // whether the random cases were varied enough.
    int yes = 0;
    int no = 0;
};

testing::Message nameOf(const Pair& pair) {
    return testing::Message() << "types " << int(pair.first) << " and " << int(pair.second);
}

} // namespace

TEST(Overlap, PolyhedraAreSeparatedExactlyByFaceNormalsAndNeverWhenTheyMeet) {
    const Pair pairs[] = {
        {Type::AABox, Type::AABox},   {Type::AABox, Type::Box},      {Type::AABox, Type::Convex},
        {Type::Box, Type::AABox},     {Type::Box, Type::Convex},     {Type::Box, Type::Pyramid},
        {Type::Box, Type::Frustum},   {Type::Convex, Type::AABox},   {Type::Convex, Type::Box},
        {Type::Convex, Type::Convex}, {Type::Pyramid, Type::Convex}, {Type::Frustum, Type::AABox},
        {Type::Frustum, Type::Box},
    };
    RandomMath random;
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(nameOf(pair));
        Tally byNormals;
        int missed = 0;
        for (int i = 0; i < Tally::ROUNDS / 3; ++i) {
            const auto [a, solidA] = makeTwins(pair.first, random, 1);
            const auto [b, solidB] = makeTwins(pair.second, random, 1);
            const bool answer = a->intersects(*b);
            // The larger gap decides, because one separating face normal is enough. Bodies kept
            // apart only by a direction across two edges still count as meeting here.
            byNormals.add(answer,
                          std::max(solidA.gapAlongNormals(solidB.vertices), solidB.gapAlongNormals(solidA.vertices)));
            // This looks for real overlap instead: an edge of one body passing through the other
            // by more than the margin must not be answered with no.
            missed +=
                !answer && (solidA.isCrossedByAnEdgeOf(solidB, -MARGIN) || solidB.isCrossedByAnEdgeOf(solidA, -MARGIN));
        }
        EXPECT_EQ(missed, 0);
    }
}

TEST(Overlap, BoxesMeetASphereExactlyWithinItsRadius) {
    RandomMath random;
    for (const Type type : {Type::AABox, Type::Box}) {
        SCOPED_TRACE(nameOf({type, Type::Sphere}));
        Tally tally;
        for (int i = 0; i < Tally::ROUNDS; ++i) {
            const auto [box, solid] = makeTwins(type, random, 1);
            const Sphere sphere(random.point(2), random.between(0.1f, 2));
            // The true distance from the centre to the body, so corners and edges are judged
            // exactly and not just along face normals.
            const float gap = solid.distanceTo(sphere.getCenter()) - sphere.getRadius();
            tally.add(box->intersects(sphere), gap);
            // A sphere has a test against an aligned box but none against a rotated one, where it
            // would warn and answer false.
            if (type == Type::AABox)
                tally.add(sphere.intersects(*box), gap);
        }
    }
}

TEST(Overlap, ConvexShapesAreSeparatedFromASphereByFaceNormalsAndNeverWhenTheyMeet) {
    RandomMath random;
    for (const Type type : {Type::Convex, Type::Pyramid, Type::Frustum}) {
        SCOPED_TRACE(nameOf({type, Type::Sphere}));
        Tally byNormals;
        for (int i = 0; i < Tally::ROUNDS; ++i) {
            const auto [convex, solid] = makeTwins(type, random, 1);
            const Sphere sphere(random.point(2), random.between(0.1f, 2));
            const bool answer = convex->intersects(sphere);
            // A sphere near a corner may be called a hit without touching. With a unit cube and a
            // sphere of radius 0.6 at (1, 1, 1), each normal shows a gap of 0.5 - 0.6 = -0.1, yet
            // the corner is 0.87 away.
            byNormals.add(answer, solid.gapAlongNormals({sphere.getCenter()}, sphere.getRadius()));
            ASSERT_EQ(sphere.intersects(*convex), answer);
            // The error may go one way only: a no must mean that the sphere really is clear of the
            // body.
            ASSERT_TRUE(answer || solid.distanceTo(sphere.getCenter()) > sphere.getRadius() - MARGIN);
        }
    }
}

TEST(Overlap, RaysHitWhatTheirSegmentCrosses) {
    RandomMath random;
    Tally boxes;
    Tally spheres;
    for (int i = 0; i < Tally::ROUNDS; ++i) {
        const Vector3 from = random.point(3);
        Vector3 to = random.point(3);
        // Every second round makes one component of the direction exactly 0, taking the axes in
        // turn. The ray then runs parallel to two faces of the box, where dividing by the
        // direction breaks down.
        if (i % 2 == 0)
            to[i % 3] = from[i % 3];
        // The length ends the ray at to, so it covers the same segment as the reference.
        const Ray ray(from, to - from, from.distance(to));

        const auto [box, solid] = makeTwins(Type::AABox, random, 1);
        // A hit is certain if the segment crosses even the box shrunk by the margin, and a miss if
        // it avoids even the enlarged one.
        boxes.add(ray.intersects(*box), solid.isCrossedBy(from, to, -MARGIN), !solid.isCrossedBy(from, to, MARGIN));
        const Sphere sphere(random.point(2), random.between(0.1f, 2));
        spheres.add(ray.intersects(sphere),
                    Solid::distanceToSegment(sphere.getCenter(), from, to) - sphere.getRadius());
    }
}

TEST(Overlap, AShapeContainsAPolyhedronWhoseVerticesAreAllInside) {
    const Pair pairs[] = {
        {Type::AABox, Type::AABox},   {Type::AABox, Type::Box},     {Type::AABox, Type::Convex},
        {Type::AABox, Type::Frustum}, {Type::Box, Type::AABox},     {Type::Box, Type::Box},
        {Type::Box, Type::Convex},    {Type::Box, Type::Pyramid},   {Type::Box, Type::Frustum},
        {Type::Convex, Type::AABox},  {Type::Pyramid, Type::AABox}, {Type::Frustum, Type::AABox},
    };
    RandomMath random;
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(nameOf(pair));
        Tally tally;
        for (int i = 0; i < Tally::ROUNDS; ++i) {
            // The outer body is made ten times the size of the inner one, so that containment
            // happens often enough for the tally.
            const auto [outer, outerSolid] = makeTwins(pair.first, random, 3);
            const auto [inner, innerSolid] = makeTwins(pair.second, random, 0.3f);
            // These bodies are convex, so if no vertex sticks out, nothing between the vertices
            // does either.
            tally.add(outer->contains(*inner), outerSolid.overhang(innerSolid.vertices));
        }
    }
}

TEST(Overlap, TouchingCountsExceptBetweenSpheres) {
    const AABox unit;
    // Shares only the plane x = 0.5 with the unit box, which the sphere below touches at one
    // point.
    const AABox neighbour({0.5f, -1, -1}, {2, 1, 1});
    const Convex cube = Solid::cube().toConvex();
    const Sphere touching({1.5f, 0, 0}, 1);
    EXPECT_TRUE(unit.intersects(neighbour) && Box().intersects(neighbour) && cube.intersects(neighbour));
    EXPECT_TRUE(unit.intersects(touching) && Box().intersects(touching) && cube.intersects(touching));
    EXPECT_TRUE(unit.contains(unit) && Box().contains(unit) && cube.contains(unit));
    EXPECT_TRUE(unit.contains(Sphere({}, 0.5f)));
    EXPECT_FALSE(unit.contains(Sphere({0, 0, 0.01f}, 0.5f)));

    // The distance 3 equals 1 + 2 exactly, which is not enough for two spheres.
    EXPECT_FALSE(Sphere().intersects(Sphere({0, 3, 0}, 2)));
    EXPECT_TRUE(Sphere().intersects(Sphere({0, 3, 0}, 2.01f)));
    // 0.75 + 0.25 reaches the surface exactly and is refused, while 0.99 on the next line is
    // accepted.
    EXPECT_FALSE(Sphere().contains(Sphere({0, 0.75f, 0}, 0.25f)));
    EXPECT_TRUE(Sphere().contains(Sphere({0, 0.75f, 0}, 0.24f)));
}

TEST(Overlap, ARayInThePlaneOfAFaceHitsTheBoxesOnBothSides) {
    const AABox below({-1, -1, -1}, {0, 0, 0});
    const AABox above({0, 0, 0}, {1, 1, 1});
    for (const Vector3& direction : {Vector3::UNIT_X, Vector3::UNIT_Y, -Vector3::UNIT_Z}) {
        // Runs from -5 to 5 along the edge the two boxes share. The other two components start on
        // a face plane with direction 0, so a division would be 0 / 0. The negative direction also
        // swaps the faces of entry and exit.
        const Ray ray(direction * -5, direction, 10);
        EXPECT_TRUE(ray.intersects(below)) << direction;
        EXPECT_TRUE(ray.intersects(above)) << direction;
    }
}

TEST(Overlap, AnInfiniteRayIsALineOnlyForSpheres) {
    const Ray ray({}, Vector3::UNIT_X, INF_ZFLOAT);
    // The sphere lies behind the origin and is still hit, whereas the box behind it in the last
    // line is not.
    EXPECT_TRUE(ray.intersects(Sphere({-5, 0, 0}, 1)));
    // Squared distances are about 1e10 here, where neighbouring floats are 1024 apart. Subtracting
    // them would lose the difference between 0.9 and 1.1.
    EXPECT_TRUE(ray.intersects(Sphere({1e5f, 0.9f, 0}, 1)));
    EXPECT_FALSE(ray.intersects(Sphere({1e5f, 1.1f, 0}, 1)));
    EXPECT_TRUE(ray.intersects(AABox({1e5f, -1, -1}, {2e5f, 1, 1})));
    EXPECT_FALSE(ray.intersects(AABox({-6, -1, -1}, {-4, 1, 1})));
}

TEST(Overlap, PairsWithoutATestWarnAndAnswerFalse) {
    const AABox aligned;
    const Box box;
    const Convex convex = Solid::cube().toConvex();
    const Pyramid pyramid;
    const Frustum frustum;
    const Ray ray({}, Vector3::UNIT_X, 1);
    const Sphere sphere;
    const char* const usual = "No containment test for these shapes :(";
    // The columns are in the order of the rows; '-' marks a pair that warns.
    const struct {
        const Shape& shape;
        const char* intersects;
        const char* contains;
        const char* containsWarning;
    } rows[] = {
        {aligned, "xxx---x", "xxx-x-x", usual},
        {box, "x-xxx-x", "xxxxx--", "Not implemented"},
        {convex, "xxx---x", "x------", usual},
        {pyramid, "xxx---x", "x------", usual},
        {frustum, "xxx---x", "x------", usual},
        {ray, "x-----x", "xxxxxxx", ""},
        {sphere, "x-xxx-x", "------x", "No contains test for these shapes :("},
    };
    for (const auto& row : rows) {
        for (size_t column = 0; column < std::size(rows); ++column) {
            const Shape& other = rows[column].shape;
            SCOPED_TRACE(nameOf({row.shape.getType(), other.getType()}));
            LogCapture log;
            LogCapture::Lines expected;
            // An 'x' means that the answer is true, which works because these shapes all overlap
            // at the origin.
            EXPECT_EQ(row.shape.intersects(other), row.intersects[column] == 'x');
            if (row.intersects[column] == '-')
                expected.push_back("No intersection test for these shapes :(");
            const bool contains = row.shape.contains(other);
            // For containment an 'x' only says that no warning comes; the answer itself is not
            // checked.
            if (row.contains[column] == '-') {
                EXPECT_FALSE(contains);
                expected.push_back(row.containsWarning);
            }
            // Comparing whole lists also catches extra warnings, and fixes intersects before
            // contains.
            EXPECT_EQ(log.warnings(), expected);
        }
    }
}

} // namespace Zorvik::Test
