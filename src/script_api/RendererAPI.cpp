#include "script_api/RendererAPI.h"

#include "core/Log.h"
#include "render/gl/DeferredLightingDevice.h"
#include "runtime/Control.h"
#include "runtime/Display.h"
#include "runtime/Window.h"
#include "script_api/CanvasMembers.h"

namespace Zorvik {

namespace {

void ignoreDefaultMaterial(Renderer&, Material*) {
    logWarning("Setting default materials in script is deprecated. Please use config.ini instead. Call ignored");
}

template <class T>
ScriptClass<T> registerRendererMembers(asIScriptEngine& engine, const char* name) {
    ScriptClass<T> type(engine, name);
    type.counted()
        .method("Window@+ createWindow(zUInt width, zUInt height, bool fullscreen)", &Renderer::createWindow)
        .method("zUInt getDisplayCount()", [](Renderer&) { return getDisplayCount(); })
        .method("Display@ getDisplay(zUInt index)",
                [](Renderer&, uint32_t index) { return Display::getDisplay(index); });
    for (const char* declaration :
         {"void setEnvironmentLightMat(Material@)", "void setDefaultDirectionalLightMat(Material@)",
          "void setDefaultSpotLightMat(Material@)", "void setDefaultSpotLightShadowMat(Material@)",
          "void setDefaultPointLightMat(Material@)", "void setDefaultPointLightShadowMat(Material@)",
          "void setDefaultOpaqueMat(Material@)", "void setDefaultTextureMat(Material@)",
          "void setPickingMat(Material@)"})
        type.method(declaration, &ignoreDefaultMaterial);
    return type;
}

void registerDisplayAPI(asIScriptEngine& engine) {
    ScriptClass<Display>(engine, "Display")
        .counted()
        .method("zUInt getDisplayModeCount()", &Display::getDisplayModeCount)
        .method("DisplayMode getDisplayMode(zUInt i)", &Display::getDisplayMode)
        .method("DisplayMode getCurrentDisplayMode()", &Display::getCurrentDisplayMode);

    ScriptClass<DisplayMode>(engine, "DisplayMode")
        .constructor<>("void f()")
        .property("const zUInt width", &DisplayMode::width)
        .property("const zUInt height", &DisplayMode::height)
        .property("const zUInt refresh", &DisplayMode::refresh)
        .method("String@+ toString()", [](const DisplayMode& mode) {
            return String(mode.width) + "x" + String(mode.height) + " @ " + String(mode.refresh) + "Hz";
        });
}

void registerWindowAPI(asIScriptEngine& engine) {
    ScriptClass<Window> window(engine, "Window");
    registerViewportContainerMembers(window);
    window.method("void open()", &Window::open)
        .method("void close()", &Window::close)
        .method("bool isOpen()", &Window::isOpen)
        .method("void setCursorPos(zInt x, zInt y)", &Window::setCursorPos)
        .method("zUInt getDisplayIndex()", &Window::getDisplayIndex)
        .method("bool get_fullScreen()", &Window::get_fullScreen)
        .method("Input& get_Input()", &Window::get_Input)
        .method("bool get_GrabInput()", &Window::get_GrabInput)
        .method("void set_GrabInput(bool)", &Window::set_GrabInput)
        .method("void set_VSync(bool)", &Window::set_VSync)
        .method("bool get_VSync()", &Window::get_VSync);
}

} // namespace

void declareRendererTypes(asIScriptEngine& engine) {
    for (const char* name : {"Window", "Renderer", "OpenGL4Renderer", "Display"})
        declareReferenceType(engine, name);
    declareValueType<DisplayMode>(engine, "DisplayMode", ValueFields::Integers);
}

void registerRendererAPI(asIScriptEngine& engine) {
    registerWindowAPI(engine);
    registerDisplayAPI(engine);
    registerRendererMembers<Renderer>(engine, "Renderer");
    registerRendererMembers<OpenGL4Renderer>(engine, "OpenGL4Renderer")
        .factory<>("OpenGL4Renderer @f()")
        .derivesFrom<Renderer>("Renderer");

    ScriptClass<Control>(engine, "Control")
        .method("void setRenderer(Renderer@+)", &Control::setRenderer)
        .method("Renderer@ getRenderer()", &Control::getRenderer);
}

} // namespace Zorvik
