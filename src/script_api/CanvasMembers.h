#pragma once

#include "core/Delegate.h"
#include "render/Canvas.h"
#include "render/Viewport.h"
#include "runtime/script/ScriptClass.h"

namespace Zorvik {

/// Empty without a callback.
[[nodiscard]] PickingCallbackFn toPickingCallback(const SharedPtr<Delegate>& callback);

/// Does nothing without a callback.
void scriptPick(Canvas& canvas, uint32_t x, uint32_t y, const SharedPtr<Delegate>& callback);

/// The members of `Canvas` and of every type that is one. Includes the reference counting.
template <class T>
void registerViewportContainerMembers(ScriptClass<T>& type) {
    type.counted()
        .method("zUInt addViewport(Viewport@ viewportRef)", &Canvas::addViewport)
        .method("Viewport@+ getViewport(zUInt index)", &Canvas::getViewport)
        .method("void removeViewport(const Viewport@ viewportRef)", overload<const Viewport*>(&Canvas::removeViewport))
        .method("void removeViewport(zUInt index)", overload<uint32_t>(&Canvas::removeViewport))
        .method("void pick(zUInt x, zUInt y, PickingCallback@)", &scriptPick)
        .method("zUInt get_width()", [](const Canvas& canvas) { return canvas.width; })
        .method("zUInt get_height()", [](const Canvas& canvas) { return canvas.height; });
}

} // namespace Zorvik
