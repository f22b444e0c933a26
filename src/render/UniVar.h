#pragma once

#include "core/math/Matrix4x4.h"

#include <cstdint>
#include <string_view>
#include <variant>

namespace Zorvik {

/// What the engine can tell a shader. A shader gets each by declaring a uniform of that name.
enum zDataSource : uint32_t {
    zNoDataSource = 0,
    zCameraPos = 1,        ///< vec3
    zLightColor = 2,       ///< vec4
    zLightRange = 3,       ///< float
    zLightFalloff = 4,     ///< float
    zLightCoefficient = 5, ///< float
    zLightDir = 6,         ///< vec3
    zSpecPow = 7,          ///< float
    zSpecInt = 8,          ///< float
    zBaseLightLevel = 9,   ///< float
    zModelViewProj = 10,   ///< mat4
    zModelXform = 11,      ///< mat4
    zWorldToShadow0 = 12,  ///< mat4
    zWorldToShadow1 = 13,  ///< mat4
    zWorldToShadow2 = 14,  ///< mat4
    zObjectID = 15,        ///< uint
    zColor = 16,           ///< vec4
};

constexpr uint32_t DATA_SOURCE_COUNT = zColor + 1;

/// `zNoDataSource` for a uniform that the engine doesn't feed.
[[nodiscard]] zDataSource findDataSource(std::string_view uniformName);

/// The value of one uniform. It has none at first, and keeps the kind of the first that it is given.
class UniVar {
public:
    using Value = std::variant<std::monostate, Vector3, Vector4, float, uint32_t, Matrix4x4>;

    /// A value of another kind is ignored, with a warning.
    template <class T>
    void set(const T& newValue) {
        if (T* held = std::get_if<T>(&value))
            *held = newValue;
        else if (std::holds_alternative<std::monostate>(value))
            value = newValue;
        else
            reportOtherKind();
    }

    template <class T>
    [[nodiscard]] bool equals(const T& other) const {
        const T* held = std::get_if<T>(&value);
        return held && *held == other;
    }

    [[nodiscard]] const Value& get() const { return value; }

private:
    [[gnu::cold]] static void reportOtherKind();

    Value value;
};

} // namespace Zorvik
