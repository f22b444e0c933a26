#pragma once

#include "core/math/Transform.h"
#include "core/shapes/Shape.h"

#include <memory>

namespace Zorvik {

class Object;

/// The shape by which spatial queries find an object. It stands at the owner's transform times an offset.
class BoundingVolume : public zBase {
public:
    /// See `setShape` for the types. With any other type the volume has no shape.
    BoundingVolume(Object& owner, const Transform& offset, ShapeType type);

    /// A copy for another owner. The shape stays where the source's is until the next `update`.
    BoundingVolume(Object& owner, const BoundingVolume& source);

    /// Takes a unit box, a default pyramid or frustum, or a sphere fitted to the vertices of the owner's model.
    /// Any other type is an error and changes nothing.
    void setShape(ShapeType type);

    /// Whoever resizes the shape calls `update` afterwards.
    [[nodiscard]] Shape* getShape() { return shape.get(); }
    [[nodiscard]] const Shape* getShape() const { return shape.get(); }

    void setOffset(const Transform& newOffset);
    [[nodiscard]] const Transform& getOffset() const { return offset; }

    /// Brings the shape to the owner's present place, and the owner to the right node of its partition.
    void update();

private:
    Object& owner;
    std::unique_ptr<Shape> shape;
    Transform offset;
};

} // namespace Zorvik
