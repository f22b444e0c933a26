// A robot waves from the top of the stairs until it is pushed, tumbles down as a ragdoll, and starts again.

#include "../common/Player.as"
#include "../common/Props.as"

const int STEPS = 7;
const Transform TOP(Quaternion(UP, PI), Vector3(0, 0.45f * (STEPS - 1) + 0.1f, 0.3f * STEPS));

Object@ robot;
Array<Joint@> joints;
Timer@ timer;

void main(Control@ control) {
    openStage(control, "Ragdoll", {{"Space", "push, or get up"}, {"Click", "fling the robot"}});
    addFloorAndSun();
    aimCamera(Vector3(-6, -3.5f, 3.4f), Vector3(0, 0.8f, 1.6f));
    for (int i = 0; i < STEPS; ++i) {
        const Color color = rgb(0.3f + 0.1f * i, 0.75f - 0.05f * i, 0.9f - 0.07f * i);
        addBox(Vector3(3, 4 - 0.45f * i, 0.3f), placeAt(0, 2 + 0.225f * i, 0.15f + 0.3f * i), color, PT_STATIC);
    }

    // A scene looks for an object's ragdoll when the object is added.
    @robot = ObjectFactory(pool).load(CONTENT + "Robot.fbx");
    robot.xForm = TOP;
    @robot.animator = Animator();
    @robot.ragdoll = Ragdoll();
    scene.add(robot);
    buildRagdoll();
    robot.animator.play("Wave");

    @timer = app.createTimer(3500, true);
    timer.elapsed += pushOrGetUp;
    timer.start();
    window.Input.keyDown(ZK_SPACE) += function(key) {
        timer.stop();
        timer.start();
        pushOrGetUp();
    };
    window.Input.mouseButtonDown(ZMB_LEFT) += function(button, x, y) { window.pick(x, y, flingRobot); };
}

// A ragdoll makes no bodies or joints by itself: its bones take them as any entity does.
void buildRagdoll() {
    Bone@ hips = addPart("Hips", 0.16f, 0, 0);
    Bone@ chest = addPart("Chest", 0.22f, 0, 0.14f);
    join(hips, chest, 0.4f);
    join(chest, addPart("Head", 0.26f, 0, 0.23f), 0.5f);

    const Array<String> sides = {"Left", "Right"};
    for (uint i = 0; i < sides.length(); ++i) {
        Bone@ arm = addPart(sides[i] + "Arm", 0.07f, 0.1f, -0.1f);
        join(chest, arm, 2);
        join(arm, addPart(sides[i] + "Forearm", 0.07f, 0.2f, -0.16f), 1.2f);
        Bone@ thigh = addPart(sides[i] + "Thigh", 0.07f, 0.14f, -0.13f);
        join(hips, thigh, 1);
        join(thigh, addPart(sides[i] + "Shin", 0.09f, 0.16f, -0.17f), 1);
    }
}

// A capsule whose middle is `above` the bone's origin. All parts weigh 1, which keeps the joints steady.
Bone@ addPart(const String &in name, float radius, float length, float above) {
    Bone@ bone = robot.ragdoll.addBone(name, name);
    @bone.proxy = scene.world.createProxy(PT_DYNAMIC);
    const float volume = PI * radius * radius * (length + radius * 4 / 3);
    bone.proxy.addCapsule(radius, length, 1 / volume, placeAt(0, 0, above));
    bone.proxy.damping.setScale(0.05f, 0.6f);
    return bone;
}

void join(Bone@ parent, Bone@ child, float freedom) {
    ConeTwistJoint@ joint = scene.world.createConeTwistJoint(parent, child, child.position, UP, UP);
    joint.setSwingSpan1(freedom);
    joint.setSwingSpan2(freedom);
    joint.setTwistSpan(freedom);
    joints.add(joint);
}

void goLimp(const Vector3 &in velocity) {
    Ragdoll@ ragdoll = robot.ragdoll;
    // The bodies don't follow a clip, so they are put where it has left the skeleton.
    for (uint i = 0; i < ragdoll.getBoneCount(); ++i)
        ragdoll.getBone(i).xForm = robot.skeleton.getBone(ragdoll.getBone(i).name).xForm;
    ragdoll.controller.mode = CM_PHYSICSDRIVEN;
    ragdoll.enable();
    for (uint i = 0; i < ragdoll.getBoneCount(); ++i)
        ragdoll.getBone(i).linVel = velocity;
    ragdoll.getBone("Head").linVel = velocity * 2;
}

void pushOrGetUp() {
    if (robot.ragdoll.controller.mode != CM_PHYSICSDRIVEN) {
        goLimp(Vector3(0, -1.3f, 0.5f));
        return;
    }
    robot.animator.play("Wave"); // Playing a clip hands the bones back to the animation.
    robot.xForm = TOP;
}

void flingRobot(Scene@, Object@ object, Vector3 point, Vector3) {
    if (object is robot)
        goLimp(((point - camera.position).normalized() + UP) * 3);
}
