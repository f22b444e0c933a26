#pragma once

#include "core/Array.h"
#include "core/Map.h"
#include "core/Resource.h"
#include "render/Surface.h"

namespace Zorvik {

class Animation;
class Locator;
class Shape;

/// One bone of a model's skeleton at rest.
struct zBindPose {
    static constexpr uint32_t NO_PARENT = UINT32_MAX;

    String name;
    Transform transform;         ///< In model space.
    uint32_t parent = NO_PARENT; ///< An index into the same list.
};

struct SurfacePtrNameSortFunctor {
    int operator()(const SharedPtr<Surface>& a, const SharedPtr<Surface>& b) const;
};

/// What an object shows, with what it needs to animate and collide.
class Model : public Resource {
public:
    explicit Model(const String& name = String());

    /// A copy has surfaces and materials of its own, sorted by name, over the same meshes.
    /// Shapes and locators are not copied.
    Model(const Model& other);
    Model& operator=(const Model& other);
    ~Model() override;

    [[nodiscard]] uint32_t getSurfaceCount() const { return surfaces.count(); }
    [[nodiscard]] Surface* getSurface(uint32_t index) const;
    /// The first surface whose name contains `text`.
    [[nodiscard]] Surface* getSurface(const String& text) const;

    // These apply to every surface.
    void setColor(const Color& color);
    void setMaterial(Material* material);
    void setDrawMode(zDrawMode mode);
    void setMaterialType(zMaterialType materialType);

    [[nodiscard]] uint32_t getLocatorCount() const { return locators.count(); }
    [[nodiscard]] Locator* getLocator(uint32_t index) const;
    [[nodiscard]] Locator* getLocator(const String& locatorName) const;

    /// An unnamed model of one surface.
    [[nodiscard]] static SharedPtr<Model> fromSurface(const SharedPtr<Surface>& surface);

    // Each primitive holds the surface of the same name.
    [[nodiscard]] static SharedPtr<Model> createCapsule(float radius, float length, uint32_t segments);
    [[nodiscard]] static SharedPtr<Model> createCone(float halfAngle, uint32_t segments);
    [[nodiscard]] static SharedPtr<Model> createUnitCone(float radius, float height, uint32_t segments);
    [[nodiscard]] static SharedPtr<Model> createCube();
    [[nodiscard]] static SharedPtr<Model> createCylinder(float radius, float length, uint32_t segments);
    [[nodiscard]] static SharedPtr<Model> createQuad();
    [[nodiscard]] static SharedPtr<Model> createScreenTriangle();
    [[nodiscard]] static SharedPtr<Model> createSphere(uint32_t segments);

    Array<zBindPose> bindPoses;
    Map<String, SharedPtr<Animation>> animations;                  ///< Shared with copies of the model.
    Array<SharedPtr<Surface>, SurfacePtrNameSortFunctor> surfaces; ///< None of them is null.
    Array<SharedPtr<Shape>> shapes;                                ///< For collision.
    Array<SharedPtr<Locator>> locators;
    bool visible = true;
};

/// The cone of height 1 and base radius 1 that all spot lights share.
[[nodiscard]] const SharedPtr<Model>& spotLightVolume();

/// The sphere of radius 1 that all point lights share.
[[nodiscard]] const SharedPtr<Model>& pointLightVolume();

} // namespace Zorvik
