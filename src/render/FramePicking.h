#pragma once

#include "render/PickingRequest.h"
#include "render/RenderCanvas.h"

namespace Zorvik {

/// The picking requests of one frame, and all that is needed to answer them.
///
/// The picking pass draws each object that a request's ray touches as an ID: the object's number in the low 24 bits,
/// and the camera's, counted from 1, in the high 8. So 0 is a miss.
class FramePicking {
public:
    struct Entry {
        PickingRequest request;
        const RenderViewport* viewport;
        uint32_t x; ///< The pixel of the canvas to read.
        uint32_t y;
    };

    /// Takes over the requests of the record's canvas, and collects what their rays touch.
    void collectPickingRays(RenderCanvas& canvas, DrawingState& state);

    [[nodiscard]] std::span<Entry> entriesOf(const RenderCanvas& canvas) {
        return entries.span().subspan(canvas.firstRequest, canvas.requestCount);
    }

    /// Notes what the picking pass drew at the entry's pixel, and how far from the camera. The render job calls it.
    void answer(Entry& entry, uint32_t id, float distance) const;

    /// Calls the callbacks and forgets the requests. A callback may do anything, even clear this frame.
    void deliverPicking();

    void clear();

private:
    struct PickCamera {
        const RenderCamera* record;
        SharedPtr<Scene> scene;
    };

    void collectRays(RenderCamera& camera, std::span<Entry> viewportEntries, DrawingState& state);

    Array<Entry> entries;
    Array<PickCamera> pickCameras;
    Array<SharedPtr<Object>> pickedObjects;
};

} // namespace Zorvik
