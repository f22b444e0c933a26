#pragma once

#include "scene/BoundingVolume.h"
#include "scene/PartitionQuery.h"
#include "scene/Scene.h"

#include <vector>

namespace Zorvik::Test {

/// An object without a model, whose bounding volume is a sphere with its scale for a radius.
inline SharedPtr<Object> makeBall(const Vector3& center, float radius = 1.0f, zObjectType type = OT_DEFAULT) {
    auto object = makeShared<Object>(type);
    object->set_xForm({{}, center, Vector3::ONE * radius});
    object->setBoundingVolume(std::make_unique<BoundingVolume>(*object, Transform::IDENTITY, ShapeType::Sphere));
    return object;
}

/// The results of a query, in the order in which they came.
inline std::vector<Object*> resultsOf(const PartitionQuery& query) {
    std::vector<Object*> objects;
    for (const SharedPtr<Object>& object : query.results)
        objects.push_back(object.get());
    return objects;
}

/// The objects of the scene that `shape` meets; all of them for null.
inline std::vector<Object*> objectsIn(const Scene& scene, const Shape* shape = nullptr) {
    PartitionQuery query;
    query.shape = shape;
    scene.collect(query);
    return resultsOf(query);
}

} // namespace Zorvik::Test
