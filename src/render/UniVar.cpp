/*
 * Finds the engine's data source for a uniform by its name, and words the warning for a value of
 * the wrong kind.
 */
#include "render/UniVar.h"

#include "core/Log.h"

#include <utility>

namespace Zorvik {

namespace {

// A source that has no entry here can't be found by name, so a new one needs a line in this table
// as well as in the enum.
constexpr std::pair<std::string_view, zDataSource> UNIFORM_NAMES[] = {
    {"zCameraPos", zCameraPos},
    {"zLightColor", zLightColor},
    {"zLightRange", zLightRange},
    {"zLightFalloff", zLightFalloff},
    {"zLightCoefficient", zLightCoefficient},
    {"zLightDir", zLightDir},
    {"zSpecPow", zSpecPow},
    {"zSpecInt", zSpecInt},
    {"zBaseLightLevel", zBaseLightLevel},
    {"zModelViewProj", zModelViewProj},
    {"zModelXform", zModelXform},
    {"zWorldToShadow0", zWorldToShadow0},
    {"zWorldToShadow1", zWorldToShadow1},
    {"zWorldToShadow2", zWorldToShadow2},
    {"zObjectID", zObjectID},
    {"zColor", zColor},
};

} // namespace

// Names must match in full and in case.
zDataSource findDataSource(std::string_view uniformName) {
    for (const auto& [name, source] : UNIFORM_NAMES)
        if (name == uniformName)
            return source;
    return zNoDataSource;
}

void UniVar::reportOtherKind() {
    logWarning("Assigning UniVars with different types! assignment is ignored");
}

} // namespace Zorvik
