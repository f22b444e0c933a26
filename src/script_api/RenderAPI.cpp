#include "script_api/RenderAPI.h"

#include "render/DebugInfo.h"
#include "render/Light.h"
#include "render/PickingRequest.h"
#include "render/RenderTexture.h"
#include "script_api/CanvasMembers.h"
#include "script_api/EntityMembers.h"

namespace Zorvik {

namespace {

void registerColorAPI(asIScriptEngine& engine) {
    ScriptClass<Color>(engine, "Color")
        .constructor<>("void f()")
        .constructor<uint8_t, uint8_t, uint8_t, uint8_t>("void f(zUByte r, zUByte g, zUByte b, zUByte a)")
        .constructor<float, float, float, float>("void f(zFloat r, zFloat g, zFloat b, zFloat a)")
        .method("void setValue(zUByte r, zUByte g, zUByte b, zUByte a)",
                overload<uint8_t, uint8_t, uint8_t, uint8_t>(&Color::setValue))
        .method("void setValue(zFloat r, zFloat g, zFloat b, zFloat a)",
                overload<float, float, float, float>(&Color::setValue))
        .property("zFloat r", &Color::r)
        .property("zFloat g", &Color::g)
        .property("zFloat b", &Color::b)
        .property("zFloat a", &Color::a);

    ScriptGlobals(engine)
        .property("Color BLACK", &Color::BLACK)
        .property("Color WHITE", &Color::WHITE)
        .property("Color GRAY", &Color::GRAY)
        .property("Color RED", &Color::RED)
        .property("Color GREEN", &Color::GREEN)
        .property("Color BLUE", &Color::BLUE)
        .property("Color CYAN", &Color::CYAN)
        .property("Color MAGENTA", &Color::MAGENTA)
        .property("Color YELLOW", &Color::YELLOW)
        .property("Color ORANGE", &Color::ORANGE)
        .property("Color PURPLE", &Color::PURPLE)
        .property("Color PINK", &Color::PINK)
        .property("Color BROWN", &Color::BROWN);
}

void registerCanvasAPI(asIScriptEngine& engine) {
    ScriptClass<Canvas> canvas(engine, "Canvas");
    registerViewportContainerMembers(canvas);

    ScriptClass<RenderTexture> renderTexture(engine, "RenderTexture");
    registerViewportContainerMembers(renderTexture);
    renderTexture.factory<uint32_t, uint32_t>("RenderTexture @f(zUInt width, zUInt height)")
        .method("Material@+ get_material()", &RenderTexture::get_material);
}

void registerViewportAPI(asIScriptEngine& engine) {
    ScriptClass<Viewport>(engine, "Viewport")
        .counted()
        .factory<>("Viewport @f()")
        .factory<uint32_t, uint32_t, uint32_t, uint32_t>("Viewport @f(zUInt x, zUInt y, zUInt width, zUInt height)")
        .method("void addCamera(zUInt layer, Camera@+ camRef)", &Viewport::addCamera)
        .method("Camera@+ getCamera(zUInt layer)", &Viewport::getCamera)
        .method("void removeCamera(const Camera@ camRef)", &Viewport::removeCamera)
        .method("void enableClear()", overload<>(&Viewport::enableClear))
        .method("void enableClear(const Color& in)", overload<const Color&>(&Viewport::enableClear))
        .method("void disableClear()", &Viewport::disableClear)
        .property("zUInt x", &Viewport::x)
        .property("zUInt y", &Viewport::y)
        .property("zUInt width", &Viewport::width)
        .property("zUInt height", &Viewport::height);
}

void registerCameraAPI(asIScriptEngine& engine) {
    ScriptClass<Projection>(engine, "Projection")
        .constructor<float, float, float, float, float, float>(
            "void f(zFloat left, zFloat right, zFloat bottom, zFloat top, zFloat near, zFloat far)")
        .constructor<float, float, float, float>("void f(zFloat fovDegrees, zFloat aspect, zFloat near, zFloat far)")
        .method("void set_FOV(zFloat degrees)", &Projection::set_FOV)
        .method("zFloat get_FOV()", &Projection::get_FOV);

    ScriptClass<Camera> camera(engine, "Camera");
    registerObjectMembers(camera);
    registerObjectCasts(camera);
    camera.factory<float, float, float, float>("Camera @f(zFloat fovDegrees, zFloat aspect, zFloat near, zFloat far)")
        .factory<float, float, float, float, float, float>(
            "Camera @f(zFloat left, zFloat right, zFloat top, zFloat bottom, zFloat near, zFloat far)")
        .method("void setPerspective(zFloat fovDegrees, zFloat aspect, zFloat near, zFloat far)",
                &Camera::setPerspective)
        .method("void setOrthogonal(zFloat left, zFloat right, zFloat top, zFloat bottom, zFloat near, zFloat far)",
                &Camera::setOrthogonal)
        .method("void enable()", &Camera::enable)
        .method("void disable()", &Camera::disable)
        .method("void set_projection(const Projection &in)", &Camera::setProjection)
        .method("void setLUTTexture(Texture@)", &Camera::setLUTTexture)
        .method("DebugInfo@ get_debugInfoRef() const", [](const Camera& self) { return self.debugInfoRef.get(); })
        .method("void set_debugInfoRef(DebugInfo@)", [](Camera& self, DebugInfo* info) { self.debugInfoRef = info; });
}

template <bool DebugInfo::*isOn>
void registerDebugSwitch(ScriptClass<DebugInfo>& type, const char* setter, const char* getter) {
    type.method(setter, [](DebugInfo& info, bool value) { info.*isOn = value; })
        .method(getter, [](const DebugInfo& info) { return info.*isOn; });
}

void registerDebugInfoAPI(asIScriptEngine& engine) {
    ScriptClass<DebugInfo> type(engine, "DebugInfo");
    type.counted()
        .factory<>("DebugInfo @f()")
        .method("void setDefaultMat(Material@)", [](DebugInfo& info, Material* value) { info.defaultMat = value; })
        .method("void setSkeletonOffset(const Vector3& in)",
                [](DebugInfo& info, const Vector3& offset) { info.skeletonOffset = offset; });
    registerDebugSwitch<&DebugInfo::skeletons>(type, "void set_skeletons(bool)", "bool get_skeletons()");
    registerDebugSwitch<&DebugInfo::boundingvolumes>(type, "void set_boundingvolumes(bool)",
                                                     "bool get_boundingvolumes()");
    registerDebugSwitch<&DebugInfo::proxies>(type, "void set_proxies(bool)", "bool get_proxies()");
    registerDebugSwitch<&DebugInfo::ragdollCenterOfMass>(type, "void set_ragdollCenterOfMass(bool)",
                                                         "bool get_ragdollCenterOfMass()");
    registerDebugSwitch<&DebugInfo::collectVolumes>(type, "void set_collectVolumes(bool)", "bool get_collectVolumes()");
}

template <class T>
ScriptClass<T> registerLightMembers(asIScriptEngine& engine, const char* name) {
    ScriptClass<T> type(engine, name);
    registerObjectMembers(type);
    type.method("void set_color(const Color& in)", [](Light& light, const Color& color) { light.color = color; })
        .method("Color get_color() const", [](const Light& light) { return light.color; })
        .method("zLightType get_type()", &Light::get_type)
        .method("void setShadowMap(zTextureRes width, zTextureRes height)", &Light::setShadowMap);
    return type;
}

template <class T>
ScriptClass<T> registerLightKind(asIScriptEngine& engine, const char* name) {
    ScriptClass<T> type = registerLightMembers<T>(engine, name);
    registerObjectCasts(type);
    type.template derivesFrom<Light>("Light");
    return type;
}

void registerLightAPI(asIScriptEngine& engine) {
    registerLightMembers<Light>(engine, "Light");

    registerLightKind<PointLight>(engine, "PointLight")
        .factory<>("PointLight @f()")
        .factory<float>("PointLight @f(zFloat range)")
        .method("void set_range(zFloat)", &PointLight::set_range)
        .method("zFloat get_range()", &PointLight::get_range);

    registerLightKind<SpotLight>(engine, "SpotLight")
        .factory<float>("SpotLight @f(zFloat angle)")
        .factory<float, float, float>("SpotLight @f(zFloat angle, zFloat range, zFloat innerAngle = 0.0f)")
        .method("void set_range(zFloat)", &SpotLight::set_range)
        .method("zFloat get_range()", &SpotLight::get_range)
        .method("void set_angle(zFloat)", &SpotLight::set_angle)
        .method("zFloat get_angle()", &SpotLight::get_angle)
        .method("void set_innerAngle(zFloat)", &SpotLight::set_innerAngle)
        .method("zFloat get_innerAngle()", &SpotLight::get_innerAngle);

    registerLightKind<DirectionalLight>(engine, "DirectionalLight").factory<>("DirectionalLight @f()");
}

} // namespace

PickingCallbackFn toPickingCallback(const SharedPtr<Delegate>& callback) {
    if (!callback)
        return {};
    return [callback](Scene* scene, Object* object, const Vector3& position, const Vector3& normal) {
        const Argument arguments[] = {scene, object, Argument::byAddress(&position), Argument::byAddress(&normal)};
        callback->invoke(arguments, std::size(arguments));
    };
}

void scriptPick(Canvas& canvas, uint32_t x, uint32_t y, const SharedPtr<Delegate>& callback) {
    if (callback)
        canvas.pick(x, y, toPickingCallback(callback));
}

void declareRenderTypes(asIScriptEngine& engine) {
    declareValueType<Color>(engine, "Color", ValueFields::Floats);
    declareValueType<Projection>(engine, "Projection");
    for (const char* name : {"Viewport", "Camera", "DebugInfo", "Canvas", "RenderTexture", "Light", "PointLight",
                             "SpotLight", "DirectionalLight"})
        declareReferenceType(engine, name);

    declareEnum(engine, "zLightType",
                {{"LT_DIRECTIONAL", LT_DIRECTIONAL}, {"LT_POINT", LT_POINT}, {"LT_SPOT", LT_SPOT}});
    declareEnum(engine, "zCamType", {{"ORTHOGONAL", ORTHOGONAL}, {"PERSPECTIVE", PERSPECTIVE}});
    declareEnum(engine, "zTextureRes",
                {{"TX_1", TX_1},
                 {"TX_2", TX_2},
                 {"TX_4", TX_4},
                 {"TX_8", TX_8},
                 {"TX_16", TX_16},
                 {"TX_32", TX_32},
                 {"TX_64", TX_64},
                 {"TX_128", TX_128},
                 {"TX_256", TX_256},
                 {"TX_512", TX_512},
                 {"TX_1024", TX_1024},
                 {"TX_2048", TX_2048},
                 {"TX_4096", TX_4096},
                 {"TX_8192", TX_8192}});
}

void registerRenderAPI(asIScriptEngine& engine) {
    registerColorAPI(engine);
    registerCanvasAPI(engine);
    registerViewportAPI(engine);
    registerCameraAPI(engine);
    registerDebugInfoAPI(engine);
    registerLightAPI(engine);
}

} // namespace Zorvik
