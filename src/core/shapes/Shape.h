#pragma once

#include "core/zBase.h"

#include <cstdint>
#include <memory>

namespace Zorvik {

class AABox;
class Transform;

enum class ShapeType : uint32_t { AABox = 1, Box = 2, Convex = 4, Pyramid = 8, Frustum = 9, Ray = 10, Sphere = 11 };

/// A bounding or query volume. It keeps a local form, and a world form that `update` derives from it and the tests
/// read. Any number of threads may test a shape while nobody changes it.
///
/// Each class lists the shapes that it can be tested against; any other logs a warning and answers false. Tests
/// between polyhedra try face normals only, so they may find an overlap near two edges that don't meet, but they
/// never miss one.
class Shape : public zBase {
public:
    [[nodiscard]] ShapeType getType() const { return type; }

    virtual void update(const Transform& transform) = 0;
    [[nodiscard]] virtual bool intersects(const Shape& other) const = 0;
    [[nodiscard]] virtual bool contains(const Shape& other) const = 0;
    /// The bounds of the world form.
    virtual void getAABox(AABox& out) const = 0;
    /// Null when memory runs out.
    [[nodiscard]] virtual std::unique_ptr<Shape> clone() const = 0;

protected:
    explicit Shape(ShapeType type) : type(type) {}
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;

    template <typename Derived>
    static std::unique_ptr<Shape> cloneOf(const Derived& shape) {
        return std::unique_ptr<Shape>(new (std::nothrow) Derived(shape));
    }

    /// These log their warning and answer false.
    static bool noIntersectionTest();
    static bool noContainmentTest(const char* warning = "No containment test for these shapes :(");

private:
    ShapeType type;
};

} // namespace Zorvik
