/*
 * Runs the keyframe controllers of one object, kept in a playing and a paused list whose order is
 * the order of blending. In each simulation step, `update` advances the playing ones, blends their
 * output, steps the root motion and notes the ends that it sees. `apply` then writes a pose
 * between the last two steps to the object and its bones, and reports those ends. An animation
 * sits in at most one of the lists, and without an object both are empty.
 */
#include "animation/Animator.h"

#include "animation/ModelKeyframeController.h"
#include "animation/ObjectAnimation.h"
#include "animation/ObjectKeyframeController.h"
#include "animation/Skeleton.h"
#include "core/Log.h"
#include "physics/Ragdoll.h"
#include "render/Model.h"
#include "scene/Object.h"

#include <algorithm>

namespace Zorvik {

namespace {

constexpr Observable::Priority ANIMATOR_PRIORITY = 1;

using ControllerPtr = std::unique_ptr<KeyframeController>;

// Gives `count()` if nothing matches, as for a null animation. Animations are compared by address,
// so the same clip loaded twice counts as two.
uint32_t indexIn(const Array<ControllerPtr>& controllers, const Animation* animation) {
    return controllers.findIf([animation](const ControllerPtr& entry) { return &entry->getAnimation() == animation; });
}

KeyframeController* findIn(const Array<ControllerPtr>& controllers, const Animation* animation) {
    const uint32_t index = indexIn(controllers, animation);
    return index < controllers.count() ? controllers[index].get() : nullptr;
}

/// Null if it isn't there. The others keep their order, on which the blend depends.
ControllerPtr takeFrom(Array<ControllerPtr>& controllers, const Animation* animation) {
    const uint32_t index = indexIn(controllers, animation);
    if (index == controllers.count())
        return nullptr;
    // Moving the pointer out leaves a null entry behind, which is the one that `removeIf` then
    // drops: taking B from A, B, C leaves A, C.
    ControllerPtr taken = std::move(controllers[index]);
    controllers.removeIf([](const ControllerPtr& entry) { return !entry; });
    return taken;
}

void moveOne(Array<ControllerPtr>& from, Array<ControllerPtr>& to, const Animation* animation) {
    if (ControllerPtr taken = takeFrom(from, animation))
        to.add(std::move(taken));
}

// Appends in order, so what is moved blends after what is there: with A playing and B, C paused,
// `resumeAll` gives A, B, C.
void moveAll(Array<ControllerPtr>& from, Array<ControllerPtr>& to) {
    for (ControllerPtr& entry : from)
        to.add(std::move(entry));
    from.clear();
}

void listLastFirst(const Array<ControllerPtr>& controllers, Array<SharedPtr<Animation>>& animations) {
    for (uint32_t i = controllers.count(); i-- > 0;)
        animations.add(&controllers[i]->getAnimation());
}

template <class Predicate>
bool anyIn(const Array<ControllerPtr>& playing, const Array<ControllerPtr>& paused, Predicate predicate) {
    return std::any_of(playing.begin(), playing.end(), predicate) ||
           std::any_of(paused.begin(), paused.end(), predicate);
}

bool isPhysicsDriven(const Object& object) {
    const Ragdoll* ragdoll = object.get_ragdoll();
    return ragdoll && ragdoll->controller.get_mode() == CM_PHYSICSDRIVEN;
}

} // namespace

Animator::Animator() {
    ended.setNoShrink(true);
    reporting.setNoShrink(true);
}

Animator::~Animator() {
    stopAll();
    leaveObject();
}

void Animator::setObject(Object* newObject) {
    // Giving the same object again keeps its controllers. Null just detaches the animator.
    if (newObject != object)
        leaveObject();
    object = newObject;
    if (!object)
        return;
    catchUpWithObject();
    object->addObserver(this, ANIMATOR_PRIORITY, &Animator::onObjectMoved);
    object->addDestructionObserver(this, ANIMATOR_PRIORITY, &Animator::onObjectDestroyed);
}

void Animator::play(const String& name, bool looping, float rate) {
    if (!checkObject())
        return;
    const Model* model = object->get_model();
    if (!model)
        logWarning("Animator: Object doesn't have a model to get animations from!");
    else if (model->animations.isEmpty())
        logWarning("Animator: The model on this object doesn't have any animations :(");
    else if (const SharedPtr<Animation>* animation = model->animations.get(name))
        play(animation->get(), looping, rate);
    else
        logWarning(concat("Animator: Animation named ", name, " not found on model ", model->getName()));
}

void Animator::play(Animation* animation, bool looping, float rate) {
    if (!checkObject())
        return;
    if (!animation) {
        logWarning("Animator: Can't play a null animation!");
        return;
    }
    // An animation that is already playing keeps its place in the blend, since `resume` finds
    // nothing to move; a paused one goes to the end. Making a second controller instead would
    // break `find` and `stop`, which deal with one per animation.
    if (KeyframeController* known = find(animation)) {
        known->loop = looping;
        known->speed = rate;
        resume(animation);
        return;
    }

    // Made before anything is changed, so that a refused animation leaves the ragdoll's mode and
    // the lists as they were.
    ControllerPtr started = makeController(*animation, looping, rate);
    if (!started)
        return;
    if (animation->getResourceType() == ResourceType::ModelAnimation && isPhysicsDriven(*object))
        object->get_ragdoll()->controller.set_mode(CM_ANIMATIONDRIVEN);
    catchUpWithObject();
    started->start(object->get_position());
    playing.add(std::move(started));
    refreshRootMotion();
}

void Animator::pause(const Animation* animation) {
    moveOne(playing, paused, animation);
}

void Animator::resume(const Animation* animation) {
    moveOne(paused, playing, animation);
}

void Animator::pauseAll() {
    moveAll(playing, paused);
}

void Animator::resumeAll() {
    moveAll(paused, playing);
}

void Animator::stop(Animation* animation) {
    // Held before the controller goes, so that the handlers get a live animation even if nothing
    // else refers to it any more.
    const SharedPtr<Animation> stopped(animation);
    if (stopController(animation))
        animationEnded.fire(object, stopped);
}

void Animator::stopAll() {
    // Handlers may start and stop animations during the loop below, so it walks a copy. What a
    // handler has already stopped is no longer found and so isn't reported twice, and a clip
    // outside the copy that it starts goes on playing.
    Array<SharedPtr<Animation>> animations;
    listLastFirst(playing, animations);
    listLastFirst(paused, animations);
    if (animations.isEmpty())
        return;

    const SharedPtr<Animator> keepAlive(this);
    const SharedPtr<Object> keepObject(object);
    for (const SharedPtr<Animation>& animation : animations)
        stop(animation.get());
}

void Animator::loop(const Animation* animation, bool looping) {
    if (KeyframeController* found = find(animation))
        found->loop = looping;
}

void Animator::speed(const Animation* animation, float rate) {
    if (KeyframeController* found = find(animation))
        found->speed = rate;
}

void Animator::setRootMotionType(const Animation* animation, zRootMotionType type) {
    if (KeyframeController* found = find(animation)) {
        found->rootMotion = type;
        refreshRootMotion();
    }
}

void Animator::update(float dt) {
    if (nearlyEqual(dt, 0.0f) || !object)
        return;
    // The order matters: the blend needs the advanced controllers, and the root motion is given
    // the blended result.
    advanceControllers(dt);
    resolvePose();
    controller.update(*object, blender, dt);
    if (frameEnded.hasDelegates())
        reportFrames();
}

void Animator::apply(float alpha) {
    if (nearlyEqual(alpha, 0.0f) || !object)
        return;
    if (hasUnwrittenPose || !paused.isEmpty())
        writePose(alpha);
    if (!ended.isEmpty())
        reportEnds();
}

KeyframeController* Animator::find(const Animation* animation) const {
    KeyframeController* found = findIn(playing, animation);
    return found ? found : findIn(paused, animation);
}

ControllerPtr Animator::makeController(Animation& animation, bool looping, float rate) {
    switch (animation.getResourceType()) {
    case ResourceType::ModelAnimation:
        if (const Skeleton* skeleton = object->get_skeleton())
            return std::make_unique<ModelKeyframeController>(*skeleton, animation, looping, rate);
        logWarning("Animator: Can't play a model animation on an object without a skeleton!");
        return nullptr;
    case ResourceType::ObjectAnimation:
        if (auto* objectAnimation = dynamic_cast<ObjectAnimation*>(&animation))
            return std::make_unique<ObjectKeyframeController>(*objectAnimation, looping, rate);
        logWarning("Animator: Can't play a SubAnimation of an ObjectAnimation!");
        return nullptr;
    default: logError("Unknown animation resource!"); return nullptr;
    }
}

bool Animator::checkObject() const {
    if (!object)
        logWarning("Animator: Object has been destroyed. No animations left to play.");
    return object != nullptr;
}

bool Animator::stopController(const Animation* animation) {
    // The controller that is taken out dies within this condition, so `refreshRootMotion` no
    // longer counts it.
    if (!takeFrom(paused, animation) && !takeFrom(playing, animation))
        return false;
    refreshRootMotion();
    return true;
}

// To be called after controllers are added, removed or given another root motion type. Pausing
// needs no call, because paused controllers count too. While the root motion is active, the object
// must not be null.
void Animator::refreshRootMotion() {
    if (anyIn(playing, paused, [](const ControllerPtr& entry) { return entry->drivesObject(); }))
        controller.active = true;
    else if (controller.active)
        controller.reset(*object);
}

// A driver that has finished stays listed until the next `update`. For that time, unless another
// one still drives, the object gets the blender's pose instead of the interpolated one.
bool Animator::hasUnfinishedRootMotion() const {
    return anyIn(playing, paused,
                 [](const ControllerPtr& entry) { return entry->drivesObject() && !entry->isFinished(); });
}

void Animator::advanceControllers(float dt) {
    // Backwards, since `stopController` takes entries out: those behind the gap move up, and they
    // have already been visited.
    for (uint32_t i = playing.count(); i-- > 0;) {
        KeyframeController& entry = *playing[i];
        // Looks at the state that the previous step left, so an end is noted one step after it
        // happened. This has to come before the stop, which destroys the entry.
        if (entry.hasEnded() && animationEnded.hasDelegates())
            ended.add(&entry.getAnimation());
        if (entry.isFinished())
            stopController(&entry.getAnimation());
        else
            entry.advance(dt);
    }
}

void Animator::resolvePose() {
    Skeleton* skeleton = object->get_skeleton();
    // A physics-driven ragdoll has the bones to itself, even if a clip was playing before it came.
    Skeleton* animated = isPhysicsDriven(*object) ? nullptr : skeleton;
    for (const ControllerPtr& entry : playing)
        entry->apply(blender, animated);
    if (skeleton)
        skeleton->resolve();
    blender.resolve();
    // Combined with the old value, so that a step in which nothing plays doesn't cancel a pose
    // that `apply` has yet to write.
    hasUnwrittenPose |= isPlaying();
}

void Animator::writePose(float alpha) {
    if (object->get_proxy()) {
        // The body moves the object, steered by the controller.
        blender.settleFlags();
    } else {
        // The skeleton hears of this and comes along, so the bones are posed under the object's new place.
        const Transform pose = hasUnfinishedRootMotion() ? controller.interpolate(alpha) : blender.getCurrent();
        // The animator skips itself as an observer. Otherwise `onObjectMoved` would take each
        // interpolated pose for a move from outside and make it the blender's current pose.
        blender.apply(*object, pose, Transform::IDENTITY, this);
    }
    hasUnwrittenPose = blender.getFlags() != 0;

    if (Skeleton* skeleton = object->get_skeleton())
        hasUnwrittenPose |= skeleton->interpolate(alpha);
}

void Animator::reportFrames() {
    // The handlers may drop the last reference to either while the loop still needs both.
    const SharedPtr<Animator> keepAlive(this);
    const SharedPtr<Object> keepObject(object);
    listLastFirst(playing, reporting);
    for (const SharedPtr<Animation>& animation : reporting) {
        // Looked up again for each one, as an earlier handler may have stopped or paused it.
        if (const KeyframeController* entry = findIn(playing, animation.get()))
            frameEnded.fire(object, animation, entry->getFrame());
    }
    reporting.clear();
}

void Animator::reportEnds() {
    const SharedPtr<Animator> keepAlive(this);
    const SharedPtr<Object> keepObject(object);
    // A handler that gives the animator to another object empties the list.
    for (uint32_t i = 0; i < ended.count(); ++i)
        animationEnded.fire(object, ended[i]);
    ended.clear();
}

void Animator::leaveObject() {
    if (!object)
        return;
    // The lists go first, so that `refreshRootMotion` finds no driver and resets an active
    // controller, for which it still needs the object.
    playing.clear();
    paused.clear();
    ended.clear();
    refreshRootMotion();
    blender = Blender();
    hasUnwrittenPose = false;
    std::exchange(object, nullptr)->removeObserver(this, Observable::Notification::Both);
}

void Animator::catchUpWithObject() {
    controller.placeAt(object->get_xForm());
    blender.setCurrent(object->get_xForm());
}

void Animator::onObjectMoved(const void* /*observable*/, Observable::UpdateType /*change*/) {
    catchUpWithObject();
}

void Animator::onObjectDestroyed(const void* /*observable*/) {
    leaveObject();
}

} // namespace Zorvik
