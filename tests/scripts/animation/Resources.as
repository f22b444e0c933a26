#include "../include/Test.as"

void keyframes() {
    ObjectAnimation clip("hop", 25);
    checkNear(clip.totaltime, 0, "length without keyframes");
    checkEqual(clip.addFrame(Vector3(), Quaternion()), 0, "first index");
    checkNear(clip.totaltime, 0.04f, "length of one keyframe");
    clip.addFrames(Vector3(), Vector3(), Vector3(), Vector3());
    clip.addFrames(Quaternion(), Quaternion(), Quaternion());
    clip.removeFrame(7);
    clip.framerate = 2;
    checkEqual(clip.totalframes, 7, "frames");
    checkNear(clip.totaltime, 3, "length");
    check(clip.build(IM_CURVED) && clip.interpolationmethod == IM_CURVED, "built");
    clip.framerate = -5;
    check(clip.framerate == 0 && clip.timestep == 0 && clip.totaltime == 0, "no frame rate");

    Animation@ part = SubAnimation(clip, 9, 2);
    checkEqual(part.name, "hop:2-6", "name of a range");
    check(cast<SubAnimation>(part) !is null && cast<ObjectAnimation>(part) is null, "casts");
    expectLog("ERROR - SubAnimation: Invalid argument!");
    checkThrows(function() { SubAnimation(null, 0, 1).get_name(); }, "a range of nothing");
}

int living = 0;

class Tag : iRefObj {
    Tag() { ++living; }
    ~Tag() { --living; }
}

void emitters() {
    Scene scene(Partition());
    Object@ spark = Object();
    @spark.userRef = Tag();
    Emitter@ emitter = Emitter(spark);
    scene.add(emitter);
    emitter.addObjects(spark, 3, 2);
    emitter.addObjects(null, 3);
    emitter.setSpread(Vector2(0, 0), Vector2(1, 1));
    check(emitter.type == EMT_UNKNOWN && emitter.objectType == OT_EMITTER, "a new emitter");
    emitter.emit();
    check(emitter.type == EMT_POINT, "an emitter that has emitted");

    Emitter@ copy = cast<Emitter>(emitter.clone());
    check(copy.type == EMT_UNKNOWN && copy.objectType == OT_DEFAULT && cast<Emitter>(spark) is null, "clones and casts");
    @spark = null;
    checkEqual(living, 0, "templates that the emitter holds");
}

void test() {
    keyframes();
    emitters();
}
