/*
 * Keeps viewports by number and turns a picked pixel into one request for each viewport that
 * contains it. `pick` only files the requests, grouped by viewport; they pile up until
 * `clearPickingRequests` is called, so whoever answers them has to clear them too. A pixel outside
 * all viewports is answered on the spot and leaves nothing behind.
 */
#include "render/Canvas.h"

#include "render/PickingRequest.h"
#include "render/Viewport.h"

namespace Zorvik {

namespace {

/// Both edges count as inside.
bool isWithin(int64_t offset, uint32_t extent) {
    return extent != 0 && offset >= 0 && offset <= extent;
}

// Maps 0 to -1 and the whole extent to 1: offset 200 of 800 gives 2 * 200 / 800 - 1 = -0.5. The
// extent must not be zero, which `isWithin` has ruled out for `pick`.
float toDeviceCoordinate(uint32_t offset, uint32_t extent) {
    return 2.0f * static_cast<float>(offset) / static_cast<float>(extent) - 1.0f;
}

} // namespace

Canvas::Canvas(uint32_t width, uint32_t height)
    : width(width), height(height), pickingRequests(std::make_unique<PickingRequests>()) {}

// Defined here because the header only declares `PickingRequest`, and destroying the map needs the
// complete type.
Canvas::~Canvas() = default;

uint32_t Canvas::addViewport(Viewport* viewport) {
    if (!viewport)
        return NO_INDEX;
    uint32_t index = 0;
    // With 0, 1 and 3 taken, this stops at 2.
    while (viewports.contains(index))
        ++index;
    viewports.insert(index, viewport);
    viewports.sort();
    viewport->index = index;
    return index;
}

Viewport* Canvas::getViewport(uint32_t index) const {
    const SharedPtr<Viewport>* viewport = viewports.get(index);
    return viewport ? viewport->get() : nullptr;
}

void Canvas::removeViewport(uint32_t index) {
    viewports.remove(index);
}

void Canvas::removeViewport(const Viewport* viewport) {
    // Runs backwards, so that a removal doesn't shift an entry that is still to be checked.
    for (uint32_t i = viewports.count(); i-- > 0;)
        if (viewports.valueAt(i) == viewport)
            viewports.removeAt(i);
}

void Canvas::pick(uint32_t x, uint32_t y, const PickingCallbackFn& callback) {
    if (!callback)
        return;

    PickingRequest request;
    request.callback = callback;
    bool filed = false;
    for (const auto& [index, viewport] : viewports) {
        // Signed and 64 bits wide, so that a pixel outside gives a negative offset instead of
        // wrapping round: 5 - 10 is -5.
        const int64_t fromLeft = int64_t{x} - viewport->x;
        // Turns the row round, since viewports count from the bottom: in a canvas 600 high, y =
        // 100 is 500 from the bottom.
        const int64_t fromBottom = int64_t{height} - y - viewport->y;
        if (!isWithin(fromLeft, viewport->width) || !isWithin(fromBottom, viewport->height))
            continue;
        request.x = static_cast<uint32_t>(fromLeft);
        request.y = static_cast<uint32_t>(fromBottom);
        request.ndcX = toDeviceCoordinate(request.x, viewport->width);
        request.ndcY = toDeviceCoordinate(request.y, viewport->height);
        (*pickingRequests)[viewport].add(request);
        filed = true;
    }
    if (!filed)
        request.deliver();
}

const Canvas::PickingRequests& Canvas::getPickingRequests() const {
    return *pickingRequests;
}

void Canvas::clearPickingRequests() {
    pickingRequests->clear();
}

} // namespace Zorvik
