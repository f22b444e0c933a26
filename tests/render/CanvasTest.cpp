/*
 * Checks how viewports keep cameras by layer, and how a canvas numbers its viewports and sends a
 * pick to those under the point. The canvas fixture turns a pick into the list of viewport indices
 * that took a request, and counts the picks that hit nothing. Such a miss calls the callback right
 * away, while a hit only stores a request, so the two can be told apart without rendering.
 */
#include "render/Canvas.h"

#include "render/PickingRequest.h"
#include "render/Viewport.h"
#include "support/MathMatchers.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

// Keys come in the container's own iteration order, so the comparisons also check that it is
// sorted.
template <class Entries>
std::vector<uint32_t> keysOf(const Entries& entries) {
    std::vector<uint32_t> keys;
    for (const auto& entry : entries)
        keys.push_back(entry.first);
    return keys;
}

TEST(Viewport, KeepsOneCameraForEachLayerInOrder) {
    const auto a = makeShared<Camera>(Projection(60, 1, 1, 2));
    const auto b = makeShared<Camera>(Projection(60, 1, 1, 2));
    Viewport viewport;
    for (const uint32_t layer : {5, 2, 3, 9})
        viewport.addCamera(layer, a.get());
    // The second camera replaces the first on layer 5, and the null after it is ignored rather
    // than clearing the layer.
    viewport.addCamera(5, b.get());
    viewport.addCamera(5, nullptr);
    viewport.addCamera(0, b.get());

    EXPECT_THAT(keysOf(viewport.getCameras()), ElementsAre(0, 2, 3, 5, 9));
    EXPECT_EQ(viewport.getCamera(5), b.get());
    EXPECT_EQ(viewport.getCamera(7), nullptr);

    // One call takes the camera off layers 2, 3 and 9 together. The use count of 1 shows that the
    // viewport kept no reference to it.
    viewport.removeCamera(a.get());
    EXPECT_THAT(keysOf(viewport.getCameras()), ElementsAre(0, 5));
    EXPECT_EQ(a.useCount(), 1u);
}

class CanvasTest : public testing::Test {
protected:
    SharedPtr<Viewport> addViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
        auto viewport = makeShared<Viewport>(x, y, width, height);
        canvas.addViewport(viewport.get());
        return viewport;
    }

    /// The indices of the viewports that took a request.
    std::vector<uint32_t> pick(uint32_t x, uint32_t y) {
        canvas.clearPickingRequests();
        canvas.pick(x, y, [this](Scene* scene, Object* object, const Vector3& position, const Vector3& normal) {
            ++misses;
            EXPECT_TRUE(!scene && !object && position == Vector3::ZERO && normal == Vector3::UNIT_Y);
        });
        std::vector<uint32_t> indices;
        for (const auto& [index, viewport] : canvas.getViewports())
            if (canvas.getPickingRequests().contains(viewport))
                indices.push_back(index);
        return indices;
    }

    Canvas canvas{800, 600};
    int misses = 0;
};

TEST_F(CanvasTest, FreedIndicesHideNothingAndAreUsedAgain) {
    addViewport(0, 0, 1, 1);
    const auto middle = addViewport(0, 0, 1, 1);
    const auto last = addViewport(0, 0, 800, 600);
    // Removal leaves a gap at index 1 instead of renumbering, so the last viewport stays at 2 and
    // can still be picked across that gap.
    canvas.removeViewport(middle.get());
    EXPECT_EQ(canvas.getViewport(1), nullptr);
    EXPECT_EQ(canvas.getViewport(2), last.get());
    EXPECT_THAT(pick(400, 300), ElementsAre(2));

    EXPECT_EQ(addViewport(0, 0, 1, 1)->index, 1u);
    // This viewport was already removed, so removing it again must not free index 1, which now
    // belongs to another.
    canvas.removeViewport(middle.get());
    canvas.removeViewport(nullptr);
    EXPECT_EQ(canvas.addViewport(nullptr), 4294967295u);
    EXPECT_THAT(keysOf(canvas.getViewports()), ElementsAre(0, 1, 2));

    // The suffix makes this an exact match for an index; a plain 0 would convert to a null pointer
    // just as well.
    canvas.removeViewport(0u);
    EXPECT_THAT(keysOf(canvas.getViewports()), ElementsAre(1, 2));
}

TEST_F(CanvasTest, PickCountsFromTheTopAndViewportsFromTheBottom) {
    addViewport(0, 0, 800, 300);
    const auto upper = addViewport(200, 300, 400, 300);
    // A viewport without width takes no request, even for a pick at its own x of 300, and causes
    // no division by zero.
    addViewport(300, 0, 0, 600);

    EXPECT_THAT(pick(300, 450), ElementsAre(0));
    // Edges count as inside: y = 300 is the border of both viewports, and x = 600 is the right
    // edge of the upper one.
    EXPECT_THAT(pick(600, 300), ElementsAre(0, 1));
    EXPECT_THAT(pick(300, 75), ElementsAre(1));
    // From the bottom, y is 600 - 75 = 525, which is 225 inside this viewport, and x is 300 - 200
    // = 100. In normalized terms that is 2 * 100 / 400 - 1 = -0.5 and 2 * 225 / 300 - 1 = 0.5.
    const PickingRequest& request = (*canvas.getPickingRequests().get(upper))[0];
    EXPECT_EQ(request.x, 100u);
    EXPECT_EQ(request.y, 225u);
    EXPECT_EQ(request.ndcX, -0.5f);
    EXPECT_EQ(request.ndcY, 0.5f);
    EXPECT_EQ(misses, 0);

    EXPECT_THAT(pick(199, 75), ElementsAre());
    EXPECT_THAT(pick(300, 601), ElementsAre());
    // The largest values must not wrap around into the canvas when they are subtracted from its
    // height.
    EXPECT_THAT(pick(UINT32_MAX, UINT32_MAX), ElementsAre());
    EXPECT_EQ(misses, 3);
}

} // namespace
} // namespace Zorvik::Test
