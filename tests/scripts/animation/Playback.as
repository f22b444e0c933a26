#include "../include/Test.as"

Scene@ scene = Scene(Partition());
Array<Case@> cases; // Events don't keep their handlers alive.
int unfinished = 0;

/// Plays a slide of 4 units, in a tenth of a second unless it says otherwise, on an object that only the scene holds.
class Case {
    ObjectAnimation@ clip = ObjectAnimation("slide", 60);
    float seconds = 0.1f;
    int ends = 0;
    uint lastFrame = 0;

    Animator@ start(bool loop, float speed = 1) {
        cases.add(this);
        ++unfinished;
        clip.addPath(Vector3(), Vector3(4, 0, 0), seconds);
        clip.build(IM_LINEAR);
        Object object;
        object.setPosition(10, 0, 0);
        scene.add(object);
        @object.animator = Animator();
        object.animator.animationEnded += AnimEndedCallback(this.onEnd);
        object.animator.frameEnded += FrameEndedCallback(this.onFrame);
        object.animator.play(clip, loop, speed);
        return object.animator;
    }

    void onFrame(Entity@ entity, Animation@ animation, uint frame) {
        lastFrame = frame;
        stepped(cast<Object>(entity), animation);
    }

    void onEnd(Entity@ entity, Animation@ animation) {
        ++ends;
        check(plays(animation.name), "the animation that ended");
        if (ended(cast<Object>(entity), animation) && --unfinished == 0)
            afterFrames(3, done);
    }

    bool plays(const String &in name) { return name == "slide"; }

    void stepped(Object@, Animation@) {}

    /// Tells whether the case is over.
    bool ended(Object@, Animation@) { return true; }
}

class ThereAndBack : Case {
    bool ended(Object@ object, Animation@ animation) override {
        if (ends == 1) {
            checkNear(object.position, Vector3(14, 0, 0), "at the end");
            checkEqual(lastFrame, 6, "the last frame");
            object.setPosition(20, 0, 0);
            object.animator.play(animation, false, -1);
            return false;
        }
        checkNear(object.position, Vector3(20, 0, 0), "at the start");
        checkEqual(lastFrame, 0, "the last frame backwards");
        return true;
    }
}

class ThreeLoops : Case {
    bool ended(Object@ object, Animation@ animation) override {
        if (ends == 3)
            object.animator.stop(animation);
        else if (ends > 4)
            check(false, "a stopped clip goes on");
        else
            return ends == 4;
        return false;
    }
}

class PausesHalfway : Case {
    Object@ held;

    PausesHalfway() { seconds = 2; }

    void stepped(Object@ object, Animation@ animation) override {
        if (lastFrame < 3 || held !is null)
            return;
        @held = object;
        object.animator.pause(animation);
        afterFrames(5, Action(this.resume));
    }

    // Removing an object gives the scene a physics world, so the object goes on between the poses of the last two
    // steps for up to a step after the pause: only where it stopped is checked.
    void resume() {
        check(held.position.x > 10 && held.position.x < 14, "paused on the way");
        held.animator.resume(clip);
    }

    bool ended(Object@ object, Animation@) override {
        check(held !is null, "paused at all");
        checkNear(object.position, Vector3(14, 0, 0), "at the end after a pause");
        return true;
    }
}

/// A climb of 6 units plays beside the slide, and the positions are averaged.
class Blends : Case {
    ObjectAnimation@ climb = ObjectAnimation("climb", 60);

    Animator@ start(bool loop, float speed = 1) override {
        climb.addPath(Vector3(), Vector3(0, 6, 0), 0.1f);
        climb.build(IM_LINEAR);
        Animator@ animator = Case::start(loop, speed);
        animator.play(climb, loop, speed);
        return animator;
    }

    bool plays(const String &in name) override { return name == "slide" || name == "climb"; }

    bool ended(Object@ object, Animation@ animation) override {
        if (ends == 1)
            return false;
        checkNear(object.position, Vector3(12, 3, 0), "half of each way");
        return true;
    }
}

class DropsTheClip : Case {
    void stepped(Object@ object, Animation@ animation) override {
        @clip = null;
        object.animator.stop(animation);
    }
}

class ReplacesTheAnimator : Case {
    void stepped(Object@ object, Animation@) override {
        expectLog("ERROR - Already have an animator!");
        @object.animator = Animator();
    }
}

class DropsTheObject : Case {
    bool ended(Object@ object, Animation@) override {
        scene.remove(object);
        return true;
    }
}

void test() {
    control.addScene(scene);
    waitForDone();
    ThereAndBack().start(false);
    ThreeLoops().start(true);
    PausesHalfway().start(false);
    Blends().start(false);
    DropsTheClip().start(true);
    ReplacesTheAnimator().start(true);
    Animator@ animator = DropsTheObject().start(true, 3);

    check(animator.controller.maxforce == MAX_ZFLOAT && animator.controller.ornIntegralGain == 0, "default tuning");
    animator.controller.posDifferentialGain = 2;
    check(animator.controller.posDifferentialGain == 2, "tuning");
}
