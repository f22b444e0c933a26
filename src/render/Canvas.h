#pragma once

#include "core/Array.h"
#include "core/Map.h"
#include "render/GPUObject.h"

#include <boost/function/function_fwd.hpp>

#include <memory>

namespace Zorvik {

class Object;
class Scene;
class Viewport;
struct PickingRequest;
struct Vector3;

/// Is told the scene, the object (null for a miss), the position and the normal under a picked pixel.
using PickingCallbackFn = boost::function<void(Scene*, Object*, const Vector3&, const Vector3&)>;

/// Something that the renderer draws into, through its viewports. Script thread only.
class Canvas : public zRefBase {
public:
    using Viewports = Map<uint32_t, SharedPtr<Viewport>>;
    using PickingRequests = Map<SharedPtr<Viewport>, Array<PickingRequest>>;

    static constexpr uint32_t NO_INDEX = UINT32_MAX;

    Canvas(uint32_t width, uint32_t height);
    ~Canvas() override;

    /// Stores the viewport under the lowest free index and returns that; `NO_INDEX` for null.
    uint32_t addViewport(Viewport* viewport);
    [[nodiscard]] Viewport* getViewport(uint32_t index) const;
    void removeViewport(uint32_t index);
    void removeViewport(const Viewport* viewport);

    /// In ascending order of index.
    [[nodiscard]] const Viewports& getViewports() const { return viewports; }

    /// Asks what is under a pixel, counted from the top left like the mouse. The renderer answers later, once for each
    /// viewport that holds the pixel; if none does, the callback is told of a miss at once.
    void pick(uint32_t x, uint32_t y, const PickingCallbackFn& callback);

    /// The requests that have been filed since they were last cleared.
    [[nodiscard]] const PickingRequests& getPickingRequests() const;
    void clearPickingRequests();

    uint32_t width;
    uint32_t height;
    GPUHandle gpuHandle;

private:
    Viewports viewports;
    std::unique_ptr<PickingRequests> pickingRequests;
};

} // namespace Zorvik
