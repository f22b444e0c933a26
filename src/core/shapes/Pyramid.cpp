/*
 * Builds a pyramid as a convex hull of five vertices and six triangles. `set` turns the height and
 * the half-angles into the local extent, and `update` scales that extent and derives the angles
 * again from the result, while the base class updates the hull.
 */
#include "core/shapes/Pyramid.h"

#include "core/Log.h"

namespace Zorvik {

namespace {

void checkHalfAngle(float angle, const char* name) {
    if (angle == 0.0f)
        logError(String("Pyramid: ") + name + " is 0!");
    // Negated so that an angle that is not a number is reported too.
    if (!(angle < PI / 2))
        logError(String("Pyramid: ") + name + " is >= 90.0f!");
}

} // namespace

Pyramid::Pyramid(ShapeType type, float height) : Convex(type) {
    set(height, PI / 4, PI / 4);
}

void Pyramid::set(float height, float angle1, float angle2) {
    checkHalfAngle(angle1, "topAngle1");
    checkHalfAngle(angle2, "topAngle2");
    topAngle1 = angle1;
    topAngle2 = angle2;
    const float x = std::tan(angle1) * height;
    const float z = std::tan(angle2) * height;
    worldExtent = localExtent = {x, height, z};
    Convex::set({{0, 0, 0}, {x, height, z}, {x, height, -z}, {-x, height, -z}, {-x, height, z}},
                {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 3, 2, 1, 4, 3});
}

void Pyramid::update(const Transform& placement) {
    Convex::update(placement);
    worldExtent = placement.get_scale() * localExtent;
    // A height of 0 can't be divided by, so the angles then keep their last values. Height 1 and
    // half width 2 give atan(2), about 1.107.
    if (getHeight() > 0.0f) {
        topAngle1 = std::atan(getHalfWidth() / getHeight());
        topAngle2 = std::atan(getHalfDepth() / getHeight());
    }
}

} // namespace Zorvik
