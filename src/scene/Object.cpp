/*
 * Ties an entity to its model, skeleton, animator, ragdoll and bounding volume, and keeps them in
 * step when one is replaced. Setting a model links its locators and rebuilds the bounds, and
 * change notices update the bounds before they go on to `Entity`. The scene is not stored but
 * asked of the partition that holds the object. Where releasing an old part can run foreign code,
 * the new part is put in place first.
 */
#include "scene/Object.h"

#include "animation/Animator.h"
#include "animation/Skeleton.h"
#include "core/Log.h"
#include "physics/Proxy.h"
#include "physics/Ragdoll.h"
#include "render/Model.h"
#include "runtime/script/ASScriptHandle.h"
#include "scene/BoundingVolume.h"
#include "scene/Link.h"
#include "scene/Locator.h"
#include "scene/Partition.h"
#include "scene/Scene.h"

namespace Zorvik {

namespace {

bool hasMesh(const Model& model) {
    for (const SharedPtr<Surface>& surface : model.surfaces) {
        if (surface->mesh)
            return true;
    }
    return false;
}

/// Moves the surface's geometry without touching the other users of its mesh.
void moveGeometry(Surface& surface, const Transform& transform) {
    surface.isolateMesh();
    surface.mesh->transform(transform);
}

// The first surface that accepts the geometry ends the search; only if all refuse does the model
// get another surface.
void addGeometry(Model& model, const Surface& added, const Transform& transform) {
    for (const SharedPtr<Surface>& surface : model.surfaces) {
        if (surface->combine(added, transform))
            return;
    }
    // The copy may still share its mesh with `added`, which belongs to another model;
    // `moveGeometry` separates them before it transforms anything.
    const auto copy = makeShared<Surface>(added);
    moveGeometry(*copy, transform);
    model.surfaces.add(copy);
}

} // namespace

Object::Object(Type type) : Entity(ET_OBJECT), objectType(type) {}

Object::Object(const Object& other, bool copyProxy) : Object(other, copyProxy, OT_DEFAULT) {}

// The skeleton and the bounding volume refer to their object, so the copies are made for this one.
// The animator, the ragdoll and `userRef` are not taken over.
Object::Object(const Object& other, bool copyProxy, Type type) : Entity(other, copyProxy), objectType(type) {
    if (other.model)
        model = new Model(*other.model);
    if (other.skeleton)
        skeleton = new Skeleton(*other.skeleton, this);
    if (other.boundingVolume)
        boundingVolume = std::make_unique<BoundingVolume>(*this, *other.boundingVolume);
}

Object::~Object() {
    // Releasing `userRef` may run a script's destructor, which must not find this object through a locator
    // or a ray.
    notifyDestroyed();
    detachProxy();
    // The ragdoll is shared and may outlive this object, so its pointer back is cleared.
    if (ragdoll)
        ragdoll->setObject(nullptr);

    // That destructor does still see it in a script variable that is being overwritten, so the members must be whole.
    userRef.reset();
}

void Object::notify(UpdateType change) {
    updateBoundingVolume();
    Entity::notify(change);
}

void Object::notifyOthers(const zObserver* except, UpdateType /*change*/) {
    updateBoundingVolume();
    Entity::notifyOthers(except, UPDATE_ALL);
}

Object* Object::clone() const {
    return new Object(*this, true);
}

bool Object::combine(const Object* other) {
    if (!other)
        return false;
    if (get_proxy() || other->get_proxy()) {
        logWarning("Couldn't combine objects (yet). Combining proxies is not yet supported");
        return false;
    }
    if (ragdoll || other->ragdoll) {
        logWarning("Couldn't combine objects. Combining ragdolls is not supported. Sorry!");
        return false;
    }
    // Nothing to add counts as success.
    if (!other->model)
        return true;

    // Leads from the other object's space into this one's. With this object at x = 10 and the
    // other at x = 13, both unturned and unscaled, it is a shift by 3: a vertex at x = 1 over
    // there becomes x = 4 here, and stays at 14 in the world.
    const Transform placement = get_xForm().inverse() * other->get_xForm();
    // Holds the source for the whole loop: if both objects share one model, `model` is replaced
    // below while the old surfaces are still being read.
    const SharedPtr<Model> source = other->model;
    if (model) {
        // The surfaces that are being read must not grow meanwhile.
        if (model == source)
            model = new Model(*source);
        for (const SharedPtr<Surface>& surface : source->surfaces)
            addGeometry(*model, *surface, placement);
    } else {
        model = new Model(*source);
        for (const SharedPtr<Surface>& surface : model->surfaces)
            moveGeometry(*surface, placement);
    }

    // The geometry has changed, so the volume is made anew before observers are told.
    buildBoundingVolume();
    notify(UPDATE_ALL);
    return true;
}

Model* Object::get_model() const {
    return model.get();
}

void Object::set_model(Model* newModel) {
    model = newModel;
    if (!model)
        return;
    // A proxy that the object has already is kept as it is, without the model's shapes.
    if (!model->shapes.isEmpty() && !get_proxy()) {
        set_proxy(new Proxy(PT_STATIC));
        get_proxy()->addShapes(model->shapes);
    }
    attachLocators();
    buildBoundingVolume();
}

Skeleton* Object::get_skeleton() {
    if (!skeleton && model && !model->bindPoses.isEmpty())
        skeleton = new Skeleton(model->bindPoses.span(), this);
    return skeleton.get();
}

void Object::set_animator(Animator* newAnimator) {
    if (animator || !newAnimator)
        logError("Already have an animator!");

    // The old one goes last: it reports what it was playing, to handlers that may do anything.
    const SharedPtr<Animator> replaced = std::exchange(animator, newAnimator);
    if (!newAnimator)
        return;
    // A replaced animator is not told that it was replaced, so it may still name an object that
    // has a different one by now. Only an object that really holds this animator loses it.
    if (Object* former = newAnimator->getObject(); former && former != this && former->animator == newAnimator)
        former->animator.reset();
    newAnimator->setObject(this);
    if (Scene* scene = get_scene())
        scene->addAnimator(newAnimator);
}

void Object::set_ragdoll(Ragdoll* newRagdoll) {
    if (ragdoll || !newRagdoll)
        logError("Already have a ragdoll!");
    if (ragdoll == newRagdoll)
        return;

    // The old one goes last: releasing the listeners of its bones' proxies may run script code.
    const SharedPtr<Ragdoll> replaced = std::exchange(ragdoll, newRagdoll);
    if (replaced)
        replaced->setObject(nullptr);
    if (!newRagdoll)
        return;
    // `ragdoll` holds the new one already, so it survives when the former object lets go of it.
    if (Object* former = newRagdoll->getObject())
        former->ragdoll.reset();
    newRagdoll->setObject(this);
}

uint32_t Object::getLocatorCount() const {
    return model ? model->getLocatorCount() : 0;
}

Locator* Object::getLocator(const String& locatorName) const {
    return model ? model->getLocator(locatorName) : nullptr;
}

Locator* Object::getLocator(uint32_t index) const {
    if (getLocatorCount() == 0) {
        logError("Object.getLocator(): this object has no model, or the model has no locators");
        return nullptr;
    }
    return model->getLocator(index);
}

const Shape* Object::getBoundingShape() const {
    return boundingVolume ? boundingVolume->getShape() : nullptr;
}

void Object::setBoundingVolume(std::unique_ptr<BoundingVolume> volume) {
    boundingVolume = std::move(volume);
    // Without a volume there is no `update` to call, so the partition is told directly.
    if (boundingVolume)
        boundingVolume->update();
    else if (partition)
        partition->objectChanged(*this);
}

Scene* Object::get_scene() const {
    return partition ? partition->getOwner() : nullptr;
}

void Object::setScene(Scene* scene) {
    Scene* present = get_scene();
    // The scene may hold the last reference, so one is kept until `onSceneChanged` has returned.
    // An object in no scene gets none: if nobody holds it yet, letting go of this reference could
    // destroy it.
    const SharedPtr<Object> keepAlive(present ? this : nullptr);
    if (present)
        present->remove(this);
    if (scene)
        scene->add(this);

    // A partition has called it already, when it took the object.
    if (!partition)
        onSceneChanged();
}

void Object::buildBoundingVolume() {
    if (model && hasMesh(*model))
        setBoundingVolume(std::make_unique<BoundingVolume>(*this, Transform::IDENTITY, ShapeType::Sphere));
    else
        setBoundingVolume(nullptr);
}

void Object::attachLocators() {
    for (const SharedPtr<Locator>& locator : model->locators) {
        // Without a skeleton, or without a bone of that name, the locator hangs from the object
        // itself. `LM_CHILD` reads its present transform as the place under that entity and moves
        // it at once: x = 2 under an unturned, unscaled object at x = 10 becomes x = 12.
        Entity* bone = get_skeleton() ? skeleton->getBone(locator->boneName) : nullptr;
        (bone ? bone : this)->get_link()->add(locator.get(), LM_CHILD, LT_ALL);
        locator->setOwner(this);
    }
}

void Object::updateBoundingVolume() {
    if (boundingVolume)
        boundingVolume->update();
}

} // namespace Zorvik
