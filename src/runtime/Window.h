#pragma once

#include "render/Canvas.h"
#include "runtime/WindowHandle.h"
#include "runtime/input/Input.h"

namespace Zorvik {

/// A canvas on the screen, with the input that it receives. Script thread only.
/// Until it has a handle, its operations do nothing and answer false or 0.
class Window : public Canvas {
public:
    Window(uint32_t width, uint32_t height, bool fullScreen);
    ~Window() override;

    void setHandle(SharedPtr<WindowHandle> newHandle);
    [[nodiscard]] const SharedPtr<WindowHandle>& getHandle() const { return handle; }

    void open();
    void close();
    [[nodiscard]] bool isOpen() const;

    /// In pixels from the top left.
    void setCursorPos(int32_t x, int32_t y);
    [[nodiscard]] uint32_t getDisplayIndex() const;

    /// Follows a change that the window system has made to the size.
    void resized(uint32_t newWidth, uint32_t newHeight);

    void set_GrabInput(bool grab);
    void set_VSync(bool on);
    [[nodiscard]] bool get_GrabInput() const { return grabInput; }
    [[nodiscard]] bool get_VSync() const { return vSync; }
    [[nodiscard]] bool get_fullScreen() const { return fullScreen; }
    [[nodiscard]] Input& get_Input() { return input; }

private:
    SharedPtr<WindowHandle> handle;
    Input input{this};
    bool grabInput = false;
    bool vSync = false;
    const bool fullScreen;
};

} // namespace Zorvik
