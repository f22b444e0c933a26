#pragma once

#include "render/RenderRecords.h"

#include <mutex>

namespace Zorvik {

class DebugInfo;
class DrawingState;
class RenderTexture;

enum CollectFlags : uint32_t {
    COLLECT_OPAQUE = 1,
    COLLECT_TRANSPARENT = 2, ///< Also looks at GUI elements.
    COLLECT_TRANSLUCENT = 4,
    COLLECT_EMISSIVE = 8,
    COLLECT_LIGHTS = 16,
    COLLECT_ADDITIVE = 32,

    COLLECT_ALL = 63,
    COLLECT_SOLID = COLLECT_OPAQUE | COLLECT_TRANSPARENT | COLLECT_EMISSIVE, ///< For shadows and for picking.
};

/// Records the objects of a scene that lie in a volume. The partition may spread the work over the job pool; each
/// thread then fills lists of its own, and whatever changes something shared waits until they are merged.
class Collector {
public:
    explicit Collector(DrawingState& state);

    /// Adds to `lists`. With `unique`, an object that an earlier such call has found is passed over.
    void collect(const Shape* volume, const Scene* scene, CollectFlags flags, bool unique = false);

    RenderLists lists;
    ScratchArray<RenderTexture*> renderTextures; ///< Those that the collected surfaces show.
    DebugInfo* debugInfo = nullptr;              ///< Is shown the objects that are found, but not the lights.

private:
    struct ThreadLists;

    [[nodiscard]] static bool accept(const Object& object);
    [[nodiscard]] bool isFirstVisit(Object& object);
    void visit(Object& object, ThreadLists& target);
    void collectLight(Light& light, ThreadLists& target);
    void collectObject(Object& object, ThreadLists& target);
    void merge(const ThreadLists& source);

    DrawingState& state;
    CollectFlags flags = COLLECT_ALL;
    bool unique = false;

    std::mutex mutex;
    ScratchArray<Object*> seen; ///< Guarded by `mutex`.
};

} // namespace Zorvik
