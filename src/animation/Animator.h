#pragma once

#include "animation/Blender.h"
#include "animation/EntityController.h"
#include "animation/KeyframeController.h"
#include "core/Event.h"

#include <memory>

namespace Zorvik {

class Object;

/// Plays animations on one object. Script thread only.
///
/// Animations that play together are blended in the order in which they were started or resumed: their positions are
/// averaged, and the rotation of the latest wins. A handler of either event may play and stop animations, replace the
/// animator, or drop it and its object. Calls that name an animation which is neither playing nor paused do nothing.
class Animator : public zRefBase, public zObserver {
public:
    Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    /// Stops everything, which is reported if the object is still there.
    ~Animator() override;

    /// Null once the object is gone.
    [[nodiscard]] Object* getObject() const { return object; }

    /// For `Object::set_animator`. What played on another object is dropped, unreported.
    void setObject(Object* newObject);

    /// Plays the animation that the object's model has under this name.
    void play(const String& name, bool looping = true, float rate = 1.0f);

    /// An animation that is playing or paused goes on from where it is, with the new settings. Starting a model
    /// animation switches a physics-driven ragdoll to `CM_ANIMATIONDRIVEN`.
    void play(Animation* animation, bool looping = true, float rate = 1.0f);

    void pause(const Animation* animation);
    void resume(const Animation* animation);
    void pauseAll();
    void resumeAll();

    /// These fire `animationEnded` for what they stop.
    void stop(Animation* animation);
    void stopAll();

    void loop(const Animation* animation, bool looping);
    void speed(const Animation* animation, float rate);
    void setRootMotionType(const Animation* animation, zRootMotionType type);

    /// Whether any animation is playing, as opposed to paused.
    [[nodiscard]] bool isPlaying() const { return !playing.isEmpty(); }

    /// Advances the animations by one simulation step of `dt` seconds. Nothing moves until `apply`.
    void update(float dt);

    /// Poses the object and its bones `alpha` of the way from the last step but one to the last. Nothing for 0.
    void apply(float alpha);

    /// Fired in every step for each playing animation, with the object, the animation and its frame.
    Event frameEnded;

    /// Fired with the object and the animation, by the `apply` that follows the step after the one in which the
    /// animation passed its end. A looping one does so once in each loop.
    Event animationEnded;

    EntityController controller;

private:
    using Controllers = Array<std::unique_ptr<KeyframeController>>;

    [[nodiscard]] KeyframeController* find(const Animation* animation) const;
    [[nodiscard]] std::unique_ptr<KeyframeController> makeController(Animation& animation, bool looping, float rate);
    [[nodiscard]] bool checkObject() const;
    bool stopController(const Animation* animation);
    void refreshRootMotion();
    [[nodiscard]] bool hasUnfinishedRootMotion() const;

    void advanceControllers(float dt);
    void resolvePose();
    void writePose(float alpha);
    void reportFrames();
    void reportEnds();

    void leaveObject();
    void catchUpWithObject();
    void onObjectMoved(const void* observable, Observable::UpdateType change);
    void onObjectDestroyed(const void* observable);

    Object* object = nullptr;
    Controllers playing;
    Controllers paused;
    Array<SharedPtr<Animation>> ended;     ///< Seen by `update`, to be reported by `apply`.
    Array<SharedPtr<Animation>> reporting; ///< What `reportFrames` walks, kept for its buffer.
    Blender blender;
    bool hasUnwrittenPose = false;
};

} // namespace Zorvik
