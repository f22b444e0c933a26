/*
 * Turns the picking requests filed on a canvas into rays and numbered objects, and later turns the
 * ID and distance read at a pixel back into an object and a position. Collecting fills arrays that
 * belong together, because an ID is built from positions in the camera and object arrays. Those
 * two must therefore keep their order until the last answer is in. Answering changes only the
 * entry that it is given, and delivery then hands the requests back.
 */
#include "render/FramePicking.h"

#include "render/DrawingState.h"
#include "render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

namespace {

// Camera number 2 and object number 5 make the ID 2 * 16777216 + 5 = 33554437; shifting and
// masking undo that in `answer`.
constexpr uint32_t OBJECT_BITS = 24;
constexpr uint32_t OBJECT_MASK = (1u << OBJECT_BITS) - 1;
constexpr uint32_t MAX_CAMERAS = 255;

/// A request on the top or right edge of a viewport lies one past its last pixel.
uint32_t toCanvasPixel(uint32_t offset, uint32_t start, uint32_t extent, uint32_t canvasExtent) {
    // With a start of 100 and an extent of 50, an offset of 50 becomes 49 and gives pixel 149. The
    // outer limit matters where the viewport reaches past the canvas: 120 pixels there give 119.
    return std::min(start + std::min(offset, extent - 1), canvasExtent - 1);
}

/// The square of the distance by which the line of sight through the middle of the entry's pixel misses the eye.
float squaredOffsetFromEye(const FramePicking::Entry& entry, const Projection& view) {
    // Perspective rays all pass through the eye, so there is nothing to correct.
    if (view.type == PERSPECTIVE)
        return 0.0f;
    const PixelRect& rect = entry.viewport->rect;
    const auto middleOf = [](uint32_t pixel, uint32_t extent) {
        // The half moves from the pixel's edge to its middle: pixel 3 of 4 gives 0.875, which
        // between -2 and 2 is 1.5.
        return (static_cast<float>(pixel) + 0.5f) / static_cast<float>(extent);
    };
    const float across = std::lerp(view.left, view.right, middleOf(entry.x - rect.x, rect.width));
    const float up = std::lerp(view.bottom, view.top, middleOf(entry.y - rect.y, rect.height));
    return across * across + up * up;
}

} // namespace

void FramePicking::collectPickingRays(RenderCanvas& canvas, DrawingState& state) {
    const Canvas::PickingRequests& filed = canvas.canvas->getPickingRequests();
    if (filed.isEmpty())
        return;

    // The canvas's entries lie in one run from here, which `entriesOf` later cuts out by start and
    // count.
    canvas.firstRequest = entries.count();
    ScratchArray<const Viewport*> served(state.scope); // A canvas may hold one viewport twice.
    for (const RenderViewport* viewport : canvas.viewports) {
        const Array<PickingRequest>* requests = filed.get(viewport->viewport);
        if (!requests || served.contains(viewport->viewport))
            continue;
        served.add(viewport->viewport);

        const PixelRect& rect = viewport->rect;
        for (const PickingRequest& request : *requests)
            entries.add({request, viewport, toCanvasPixel(request.x, rect.x, rect.width, canvas.width),
                         toCanvasPixel(request.y, rect.y, rect.height, canvas.height)});
        // The span covers just the entries added above, and stays valid because `collectRays` adds
        // none.
        for (RenderCamera* camera : viewport->cameras)
            collectRays(*camera, entries.span().last(requests->count()), state);
    }
    canvas.requestCount = entries.count() - canvas.firstRequest;
    // The entries hold copies by now, so the canvas can forget its requests and they aren't
    // collected twice.
    canvas.canvas->clearPickingRequests();
}

void FramePicking::collectRays(RenderCamera& camera, std::span<Entry> viewportEntries, DrawingState& state) {
    // A further camera's number wouldn't fit the ID's high bits, so it adds no rays and can't be
    // picked.
    if (pickCameras.count() == MAX_CAMERAS)
        return;
    Scene* scene = camera.camera->get_scene();
    const uint32_t cameraNumber = pickCameras.add({&camera, scene}) + 1;

    camera.pickCollector = state.scope.create<Collector>(state);
    for (Entry& entry : viewportEntries) {
        PickingRequest& request = entry.request;
        const Ray ray = camera.projection.getRay(request.ndcX, request.ndcY, camera.transform);
        camera.pickCollector->collect(&ray, scene, COLLECT_SOLID, true);
        // The number lets `answer` find the ray of the camera that drew the pixel, as overlapping
        // cameras each add one.
        request.rays.add({cameraNumber, ray});
        request.scene = scene;
    }

    const RenderLists& lists = camera.pickCollector->lists;
    for (const RenderList* list : {&lists.opaque, &lists.transparent, &lists.emissive})
        for (const auto& [object, surface] : *list)
            object->pickingId = cameraNumber << OBJECT_BITS | pickedObjects.add(object->object);
}

void FramePicking::answer(Entry& entry, uint32_t id, float distance) const {
    PickingRequest& request = entry.request;
    const uint32_t cameraNumber = id >> OBJECT_BITS;
    // A miss has camera number 0, which no ray carries, so the request keeps its state from
    // collecting.
    const uint32_t rayIndex = request.rays.findIf([&](const auto& ray) { return ray.first == cameraNumber; });
    if (rayIndex == request.rays.count())
        return;

    const Ray& ray = request.rays.data()[rayIndex].second;
    const PickCamera& camera = pickCameras[cameraNumber - 1];
    const float offset = squaredOffsetFromEye(entry, camera.record->projection);
    // For parallel rays, a hit 5 from the eye on a line that misses it by 3 has a depth of 4. If
    // the ray starts 1 in front of the eye, the hit lies 3 along it. The lower limit keeps
    // rounding from putting a negative number under the root.
    const float depth = std::sqrt(std::max(distance * distance - offset, 0.0f));
    const float depthOfOrigin = (ray.getOrigin() - camera.record->transform.get_position()).dot(ray.getDirection());

    request.scene = camera.scene;
    request.object = pickedObjects[id & OBJECT_MASK];
    request.position = ray.getOrigin() + ray.getDirection() * (depth - depthOfOrigin);
}

void FramePicking::deliverPicking() {
    // The entries move to a local first, so a callback that clears this object doesn't disturb the
    // loop.
    const Array<Entry> answered = std::move(entries);
    for (const Entry& entry : answered)
        entry.request.deliver();
}

void FramePicking::clear() {
    entries.clear();
    pickCameras.clear();
    pickedObjects.clear();
}

} // namespace Zorvik
