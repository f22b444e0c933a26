#pragma once

#include "core/ScratchHeap.h"
#include "scene/Object.h"

#include <cstdint>
#include <functional>

namespace Zorvik {

/// A question to a partition, and its answer. The lists live in a scratch frame that ends with the query.
///
/// An octree may call the filters on several pool threads at once. They must not add, remove or move objects.
struct PartitionQuery {
    /// Returns false to leave the object out.
    using Filter = std::function<bool(Object*)>;

    ScratchScope scope;

    /// The objects found, in no promised order.
    ScratchArray<SharedPtr<Object>> results{scope};

    /// The types to look for; empty for all.
    ScratchArray<Object::Type> types{scope};

    /// If set, only objects whose bounding volume meets it are found, and those that have no bounding volume.
    const Shape* shape = nullptr;

    /// Asked before the shape is tested, and only if there is a shape.
    Filter preFilter;

    /// Asked last, of each object that is about to be found.
    Filter postFilter;

    uint32_t tested = 0;  ///< Objects examined.
    uint32_t visited = 0; ///< Nodes whose objects were examined.
};

} // namespace Zorvik
