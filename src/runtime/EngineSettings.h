#pragma once

#include "core/IniFile.h"
#include "core/String.h"

#include <array>

namespace Zorvik {

/// The files of the renderer's default materials. Each is empty unless the configuration names it.
struct RendererSettings {
    /// Each is named after its key in the section "GL4Deferred".
    enum Slot {
        BaseLightMat,
        EnvironmentLightMat,
        EnvironmentShadowMat,
        UnlitMat,
        UnlitTextureMat,
        UnlitTransparentMat,
        UnlitTranslucentMat,
        UnlitSkinMat,
        UnlitSkinTextureMat,
        UnlitSkinTransparentMat,
        UnlitSkinTranslucentMat,
        PickingMat,
        PickingTexturedMat,
        DefaultDirectionalLightMat,
        DefaultDirectionalShadowMat,
        DefaultSpotLightMat,
        DefaultPointLightMat,
        DefaultSpotLightShadowMat,
        DeferredSkinMat,
        DeferredSkinTextureMat,
        DeferredSkinTransparentMat,
        DeferredOpaqueMat,
        DeferredTextureMat,
        DeferredTransparentMat,
        LUTMat,
        SLOT_COUNT
    };

    /// The key of a slot, such as "UnlitMat".
    [[nodiscard]] static const char* keyOf(Slot slot);

    std::array<String, SLOT_COUNT> materials;
};

/// What "config.ini" says.
struct EngineSettings {
    /// Written once at start-up, before any other thread reads it.
    [[nodiscard]] static EngineSettings& global();

    /// A file that is missing or malformed is logged, and whatever could be read of it is used.
    void loadConfig(const String& path = "config.ini");

    String mainScript; ///< Empty unless the configuration names one.
    RendererSettings renderer;
    IniFile config;

private:
    void readRendererSettings();
};

} // namespace Zorvik
