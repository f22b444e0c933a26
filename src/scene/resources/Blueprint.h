#pragma once

#include "core/Array.h"
#include "core/Resource.h"
#include "core/SharedPtr.h"
#include "render/Model.h"

namespace Zorvik {

/// The form in which a pool caches a resource of which every user gets a copy. It holds the heavy data only weakly,
/// so it can be built for as long as some copy still uses that data.
class Blueprint : public zRefBase {
public:
    /// Null for the types of resource that are shared as they are.
    [[nodiscard]] static SharedPtr<Blueprint> of(const Resource& resource);

    /// Empty once anything that the blueprint refers to is gone.
    [[nodiscard]] virtual SharedPtr<Resource> build() const = 0;
};

class MaterialBlueprint final : public Blueprint {
public:
    explicit MaterialBlueprint(const Material& material);

    [[nodiscard]] SharedPtr<Resource> build() const override;

private:
    struct TextureInfoBlueprint {
        Transform transform;
        WeakPtr<Texture> texture;
    };

    Material settings; ///< Without textures.
    Array<TextureInfoBlueprint> textures;
};

class ModelBlueprint final : public Blueprint {
public:
    explicit ModelBlueprint(const Model& model);

    [[nodiscard]] SharedPtr<Resource> build() const override;

private:
    struct SurfaceBlueprint {
        explicit SurfaceBlueprint(const Surface& source);

        [[nodiscard]] SharedPtr<Surface> build() const;

        WeakPtr<Mesh> mesh;
        MaterialBlueprint material;
        Surface surface; ///< Without mesh and material.
    };

    Array<zBindPose> bindPoses;
    Map<String, WeakPtr<Animation>> animations;
    Array<SurfaceBlueprint> surfaces;
    Array<WeakPtr<Shape>> shapes;
    Array<SharedPtr<Locator>> locators;
    bool visible;
};

} // namespace Zorvik
