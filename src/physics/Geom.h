#pragma once

#include "core/SharedPtr.h"
#include "core/math/Transform.h"

#include <memory>

class btCollisionShape;
class btCompoundShape;

namespace Zorvik {

class Proxy;

enum GeomType : int32_t {
    GT_NONE = 0,
    GT_BOX = 1,
    GT_CAPSULE = 2,
    GT_CONE = 3,
    GT_CONVEXHULL = 4,
    GT_CYLINDER = 5,
    GT_TRIANGLEMESH = 6,
    GT_PLANE = 7,
    GT_SPHERE = 9,
    GT_TERRAIN = 10,
};

/// One collision shape of a proxy. Script thread only.
///
/// The scale of the offset that a geometry is made with goes into its dimensions. What its entity is scaled by
/// afterwards is `getScaling`: the size in the world is the dimensions times that.
class Geom : public zRefBase {
public:
    Geom& operator=(const Geom&) = delete;
    ~Geom() override;

    /// A copy of the same size and in the same place, which belongs to no proxy yet.
    [[nodiscard]] virtual SharedPtr<Geom> clone() const = 0;

    /// A hull without points or a mesh without triangles. It collides with nothing.
    [[nodiscard]] virtual bool isEmpty() const { return false; }

    /// Tells which subclass this is.
    [[nodiscard]] GeomType typeFromShape() const { return typeFromShape(*shape); }
    [[nodiscard]] static GeomType typeFromShape(const btCollisionShape& shape);
    [[nodiscard]] static bool supportsNonUniformScale(const btCollisionShape& shape);

    /// The position and rotation in the frame of the proxy's entity, in world units. Its scale is of no account.
    [[nodiscard]] const Transform& getOffset() const { return offset; }
    [[nodiscard]] const Vector3& getScaling() const { return scaling; }
    [[nodiscard]] btCollisionShape& getShape() const { return *shape; }

protected:
    /// The mass of a geometry that leaves the mass and the inertia of its proxy alone.
    static constexpr float NO_MASS = -1.0f;

    Geom(std::unique_ptr<btCollisionShape> shape, const Transform& offset, float mass);

    /// Takes the place, the scaling and the mass of `source`.
    Geom(const Geom& source, std::unique_ptr<btCollisionShape> shape);

    /// Has the proxy, if there still is one, take up a change of the shape.
    void shapeChanged();

private:
    friend class Proxy;

    /// Adds the mass to the proxy's, and gives the proxy the inertia of this shape alone.
    void attach(Proxy& newProxy);
    void installShape(btCompoundShape& compound) const;

    /// Moves to where `localOffset` lies under the offset of the proxy.
    void setOffset(const Transform& proxyOffset);

    /// Moves the shape inside the body, and leaves `offset` as it is.
    void applyOffset(const Transform& inBody);

    void rescale(const Vector3& ratio);
    void applyScaling();

    Proxy* proxy = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    float mass;
    Transform localOffset; ///< As given, without the scale.
    Transform offset;
    Transform placement; ///< Of the shape inside the body.
    Vector3 scaling = Vector3::ONE;
};

} // namespace Zorvik
