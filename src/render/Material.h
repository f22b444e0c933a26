#pragma once

#include "core/Array.h"
#include "core/Resource.h"
#include "core/math/Color.h"
#include "core/math/Transform.h"
#include "render/Shader.h"
#include "render/Texture.h"

namespace Zorvik {

/// Scripts have names for the first four only.
enum zMaterialType : uint32_t {
    MT_OPAQUE = 1,
    MT_TRANSPARENT = 2,
    MT_TRANSLUCENT = 3,
    MT_SKIN = 4,
    MT_SKIN_TRANSPARENT = 5,
    MT_SKIN_TRANSLUCENT = 6,
    MT_RENDERED = 7,
};

enum zDrawMode : uint32_t { DM_NORMAL = 0, DM_ADDITIVE = 1, DM_EMISSIVE = 2 };

class RenderedMaterial;

struct TextureInfo {
    Transform transform;
    SharedPtr<Texture> texture;
};

/// How a surface is drawn. Copies share the shader set and the textures.
class Material : public Resource {
public:
    explicit Material(zMaterialType type = MT_OPAQUE);

    /// A copy of the same class as this material.
    [[nodiscard]] virtual SharedPtr<Material> clone() const;

    /// This material if it shows a render texture, else null. The type can't tell: scripts may set any type.
    [[nodiscard]] virtual const RenderedMaterial* asRendered() const { return nullptr; }

    void addTexture(const TextureInfo& info);
    void clearTextures();

    /// Whether there is a shader set, and it and all textures are on the GPU.
    [[nodiscard]] bool isReady() const;

    /// Setting the type or the mode drops the shader set, so that the renderer chooses the matching default.
    void set_type(zMaterialType value);
    void set_mode(zDrawMode value);
    void set_dualSided(bool value) { dualSided = value; }
    [[nodiscard]] zMaterialType get_type() const { return type; }
    [[nodiscard]] zDrawMode get_mode() const { return mode; }
    [[nodiscard]] bool get_dualSided() const { return dualSided; }

    /// Whether surfaces of the two materials may be merged. The specular values don't count.
    [[nodiscard]] bool operator==(const Material& other) const;

    Color color = Color::WHITE;
    float specularPower = 1.0f;
    float specularIntensity = 0.0f;
    SharedPtr<ShaderSet> shaderSet; ///< When empty, the renderer fills in that of a default material.
    Array<TextureInfo> textures;

private:
    zMaterialType type;
    zDrawMode mode = DM_NORMAL;
    bool dualSided = false;
};

} // namespace Zorvik
