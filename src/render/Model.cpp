/*
 * Builds, copies and searches models. The primitives all go through fromSurface, and the two light
 * volumes are such primitives, built once and shared. The setters for colour, draw mode and
 * material type change materials in place through forEachMaterial, while setMaterial replaces
 * them. Lookups return raw pointers that the model goes on owning, or null when nothing matches.
 */
#include "render/Model.h"

#include "core/shapes/Shape.h"
#include "scene/Locator.h"

namespace Zorvik {

namespace {

constexpr uint32_t SPOT_VOLUME_SEGMENTS = 40;
constexpr uint32_t POINT_VOLUME_COMPLEXITY = 3;

// Surfaces without a material are skipped. A material that several surfaces share is changed once
// for each of them, so `change` must give the same result when repeated.
template <class Change>
void forEachMaterial(const Model& model, Change change) {
    for (const SharedPtr<Surface>& surface : model.surfaces)
        if (surface->material)
            change(*surface->material);
}

} // namespace

int SurfacePtrNameSortFunctor::operator()(const SharedPtr<Surface>& a, const SharedPtr<Surface>& b) const {
    return a->name.compare(b->name, true);
}

Model::Model(const String& name) : Resource(name, ResourceType::Model) {}

Model::Model(const Model& other) : Model() {
    *this = other;
}

Model::~Model() = default;

Model& Model::operator=(const Model& other) {
    // Without this test, clearing the surfaces below would also empty the list that is about to be
    // copied.
    if (this == &other)
        return *this;

    Resource::operator=(other);
    bindPoses = other.bindPoses;
    animations = other.animations;
    visible = other.visible;

    surfaces.clear();
    surfaces.setCapacity(other.surfaces.count());
    for (const SharedPtr<Surface>& surface : other.surfaces)
        surfaces.add(makeShared<Surface>(*surface));
    // Sorting can move surfaces, so an index into the source's list may give a different surface
    // here.
    surfaces.sort();
    return *this;
}

Surface* Model::getSurface(uint32_t index) const {
    return index < surfaces.count() ? surfaces[index].get() : nullptr;
}

Surface* Model::getSurface(const String& text) const {
    // A result at or past the name's length counts as not found.
    for (const SharedPtr<Surface>& surface : surfaces)
        if (surface->name.findFirst(text, 0) < surface->name.length())
            return surface.get();
    return nullptr;
}

void Model::setColor(const Color& color) {
    forEachMaterial(*this, [&color](Material& material) { material.color = color; });
}

// The surfaces are handed one material, not copies of it, so a change to it later shows on all of
// them.
void Model::setMaterial(Material* material) {
    const SharedPtr<Material> shared(material);
    for (const SharedPtr<Surface>& surface : surfaces)
        surface->setMaterial(shared);
}

void Model::setDrawMode(zDrawMode mode) {
    forEachMaterial(*this, [mode](Material& material) { material.set_mode(mode); });
}

void Model::setMaterialType(zMaterialType materialType) {
    forEachMaterial(*this, [materialType](Material& material) { material.set_type(materialType); });
}

Locator* Model::getLocator(uint32_t index) const {
    return index < locators.count() ? locators[index].get() : nullptr;
}

Locator* Model::getLocator(const String& locatorName) const {
    for (const SharedPtr<Locator>& locator : locators)
        if (locator->get_name() == locatorName)
            return locator.get();
    return nullptr;
}

// The surface is shared with the caller, not copied. It must not be null, since the loops over
// surfaces dereference it untested.
SharedPtr<Model> Model::fromSurface(const SharedPtr<Surface>& surface) {
    auto model = makeShared<Model>();
    model->surfaces.add(surface);
    return model;
}

SharedPtr<Model> Model::createCapsule(float radius, float length, uint32_t segments) {
    return fromSurface(Surface::createCapsule(radius, length, segments));
}

SharedPtr<Model> Model::createCone(float halfAngle, uint32_t segments) {
    return fromSurface(Surface::createCone(halfAngle, segments));
}

SharedPtr<Model> Model::createUnitCone(float radius, float height, uint32_t segments) {
    return fromSurface(Surface::createUnitCone(radius, height, segments));
}

SharedPtr<Model> Model::createCube() {
    return fromSurface(Surface::createCube());
}

SharedPtr<Model> Model::createCylinder(float radius, float length, uint32_t segments) {
    return fromSurface(Surface::createCylinder(radius, length, segments));
}

SharedPtr<Model> Model::createQuad() {
    return fromSurface(Surface::createQuad());
}

SharedPtr<Model> Model::createScreenTriangle() {
    return fromSurface(Surface::createScreenTriangle());
}

SharedPtr<Model> Model::createSphere(uint32_t segments) {
    return fromSurface(Surface::createSphere(segments));
}

const SharedPtr<Model>& spotLightVolume() {
    // A half angle of 45 degrees makes the base radius equal to the height, as its tangent is 1.
    // The model is built on the first call, and a change to it reaches every caller.
    static const SharedPtr<Model> model = Model::createCone(PI / 4.0f, SPOT_VOLUME_SEGMENTS);
    return model;
}

const SharedPtr<Model>& pointLightVolume() {
    static const SharedPtr<Model> model = Model::createSphere(POINT_VOLUME_COMPLEXITY);
    return model;
}

} // namespace Zorvik
