/*
 * Keeps an object's query shape in step with the object. Choosing a shape or changing the offset
 * ends in update, which places the shape and then tells the owner's partition node, if there is
 * one.
 */
#include "scene/BoundingVolume.h"

#include "core/Log.h"
#include "core/shapes/Box.h"
#include "core/shapes/Frustum.h"
#include "core/shapes/Pyramid.h"
#include "core/shapes/Sphere.h"
#include "render/Model.h"
#include "scene/Object.h"
#include "scene/Partition.h"

namespace Zorvik {

namespace {

Sphere fitSphere(const Model* model, const Transform& offset) {
    if (!model)
        return {};

    if (model->getSurfaceCount() == 1) {
        const Mesh* mesh = model->surfaces[0]->mesh.get();
        return mesh ? computeBoundingSphere(mesh->positions) : Sphere(offset);
    }

    Array<Vector3> points;
    const Mesh* previous = nullptr;
    for (const SharedPtr<Surface>& surface : model->surfaces) {
        // The surfaces of a loaded model are often ranges of one mesh, whose points count once.
        const Mesh* mesh = surface->mesh.get();
        // Only neighbouring repeats are skipped: surfaces using meshes A, A, B, A add the points
        // of A, B and A.
        if (!mesh || mesh == previous)
            continue;
        previous = mesh;
        points.append(mesh->positions);
    }
    return computeBoundingSphere(points);
}

} // namespace

BoundingVolume::BoundingVolume(Object& owner, const Transform& offset, ShapeType type) : owner(owner), offset(offset) {
    setShape(type);
}

// The clone is neither moved nor reported to a partition here, unlike in the other constructor,
// which runs update through setShape.
BoundingVolume::BoundingVolume(Object& owner, const BoundingVolume& source)
    : owner(owner), shape(source.shape ? source.shape->clone() : nullptr), offset(source.offset) {}

void BoundingVolume::setShape(ShapeType type) {
    switch (type) {
    case ShapeType::Box: shape = std::make_unique<Box>(1.0f, 1.0f, 1.0f); break;
    case ShapeType::Pyramid: shape = std::make_unique<Pyramid>(); break;
    case ShapeType::Frustum: shape = std::make_unique<Frustum>(); break;
    case ShapeType::Sphere: shape = std::make_unique<Sphere>(fitSphere(owner.get_model(), offset)); break;
    default: logError("No such shape found :("); break;
    }
    update();
}

void BoundingVolume::setOffset(const Transform& newOffset) {
    offset = newOffset;
    update();
}

void BoundingVolume::update() {
    // The offset applies within the owner's space. With an unrotated, unscaled owner at (10, 0, 0)
    // and an offset of (0, 2, 0), the shape stands at (10, 2, 0).
    if (shape)
        shape->update(owner.get_xForm() * offset);
    if (Partition* node = owner.getPartition())
        node->objectChanged(owner);
}

} // namespace Zorvik
