#include "runtime/EngineSettings.h"

#include "core/Log.h"

namespace Zorvik {

namespace {

constexpr std::array MATERIAL_KEYS{
    "BaseLightMat",
    "EnvironmentLightMat",
    "EnvironmentShadowMat",
    "UnlitMat",
    "UnlitTextureMat",
    "UnlitTransparentMat",
    "UnlitTranslucentMat",
    "UnlitSkinMat",
    "UnlitSkinTextureMat",
    "UnlitSkinTransparentMat",
    "UnlitSkinTranslucentMat",
    "PickingMat",
    "PickingTexturedMat",
    "DefaultDirectionalLightMat",
    "DefaultDirectionalShadowMat",
    "DefaultSpotLightMat",
    "DefaultPointLightMat",
    "DefaultSpotLightShadowMat",
    "DeferredSkinMat",
    "DeferredSkinTextureMat",
    "DeferredSkinTransparentMat",
    "DeferredOpaqueMat",
    "DeferredTextureMat",
    "DeferredTransparentMat",
    "LUTMat",
};
static_assert(MATERIAL_KEYS.size() == RendererSettings::SLOT_COUNT);

String textOf(const IniFile& config, const char* section, const char* key) {
    const zIniParam* value = config.get(section, key);
    return value ? value->text : String();
}

} // namespace

const char* RendererSettings::keyOf(Slot slot) {
    return MATERIAL_KEYS[slot];
}

EngineSettings& EngineSettings::global() {
    static EngineSettings settings;
    return settings;
}

void EngineSettings::loadConfig(const String& path) {
    echo("Checking for and Loading Config.ini!");
    if (config.load(path)) {
        echo("Successfully loaded config file");
    } else {
        logWarning("Failed to load config! Oh well, you better have some sensible settings in your script!");
        logWarning("IniFile loader said: " + config.getErrorText());
    }
    mainScript = textOf(config, "General", "MainScript");
    readRendererSettings();
}

void EngineSettings::readRendererSettings() {
    for (size_t slot = 0; slot < MATERIAL_KEYS.size(); ++slot)
        renderer.materials[slot] = textOf(config, "GL4Deferred", MATERIAL_KEYS[slot]);
}

} // namespace Zorvik
