// A robot on the keyboard, and a camera that the mouse swings around it.

#include "Stage.as"

const float WALK_SPEED = 3.6f;
const float JUMP_SPEED = 6.5f;
const float BODY_RADIUS = 0.35f;
const float BODY_HEIGHT = 1.6f;
const float ARM_LENGTH = 0.55f;
const float LOST_BELOW = -20;

Object@ addRobot(const Transform &in place, String clip) {
    Object@ robot = ObjectFactory(pool).load(CONTENT + "Robot.fbx");
    robot.xForm = place;
    @robot.animator = Animator();
    scene.add(robot);
    robot.animator.play(clip);
    return robot;
}

// The part of the way to a goal that is covered in `seconds`, whatever the frame rate.
float ease(float rate, float seconds) {
    return 1 - pow(0.5f, rate * seconds);
}

class Player {
    Object@ robot;

    // Where the camera is, as seen from the robot.
    float yaw = 0;
    float pitch = 0.2f;
    float distance = 10;

    // A character's origin is its middle and the model's is between its feet, so they are two objects.
    private Object body;
    private CharacterProxy@ character;
    private Vector3 start;
    private Vector3 velocity;
    private Vector3 focus;
    private String clip = "Idle";

    Player(const Transform &in place) {
        @robot = addRobot(place, clip);
        focus = place.position;
        start = place.position + UP * (BODY_HEIGHT / 2 + 0.05f);

        body.position = start;
        scene.add(body);
        @character = scene.world.createCharacterProxy();
        character.addCapsule(BODY_RADIUS, BODY_HEIGHT - 2 * BODY_RADIUS);
        @body.proxy = character;
        character.gravity = UP * -18;

        app.stepped += StepCallback(this.update);      // Each frame.
        scene.stepped += StepCallback(this.feelAhead); // Each step of the physics.
        window.Input.keyDown(ZK_SPACE) += KeyStateCallback(this.jump);
        window.Input.mouseMove() += MouseMoveCallback(this.swingCamera);
        window.Input.mouseWheel() += MouseWheelCallback(this.zoom);
    }

    private void update(float frameMs) {
        const float seconds = frameMs / 1000;
        if (body.position.z < LOST_BELOW)
            body.position = start;
        walk(seconds);
        follow(seconds);
    }

    private void walk(float seconds) {
        Vector3 wish(axis(ZK_d, ZK_a), axis(ZK_w, ZK_s), 0);
        velocity = wish.isZero() ? wish : Quaternion(UP, yaw).rotVector3(wish.normalized() * WALK_SPEED);
        character.move(velocity);

        robot.position = body.position - UP * (BODY_HEIGHT / 2);
        if (!wish.isZero())
            robot.quaternion = robot.quaternion.slerp(Quaternion(velocity, UP), ease(16, seconds));
        play(!character.onGround() ? "Jump" : wish.isZero() ? "Idle" : "Walk");
    }

    // Bodies stop a character as walls do, so it feels for them at knee height and pushes them out of its way.
    private void feelAhead(float) {
        if (velocity.isZero())
            return;
        const Vector3 knee = body.position - UP * (BODY_HEIGHT / 4);
        for (int side = -1; side <= 1; ++side) {
            const Vector3 reach = Quaternion(UP, 0.7f * side).rotVector3(velocity.normalized() * ARM_LENGTH);
            scene.world.pickClosestObject(knee, knee + reach, PickingCallback(this.push));
        }
    }

    private void push(Scene@, Object@ object, Vector3, Vector3) {
        if (object is null || object.proxy.type != PT_DYNAMIC)
            return;
        object.proxy.enable();
        object.linVel = velocity * 1.2f + UP * object.linVel.z;
    }

    private void follow(float seconds) {
        focus += (robot.position - focus) * ease(8, seconds);
        const Vector3 target = focus + UP * 2;
        const Quaternion view = Quaternion(UP, yaw) * Quaternion(Vector3(1, 0, 0), -pitch);
        aimCamera(target + view.rotVector3(Vector3(0, -distance, 0)), target);
    }

    private float axis(zKeyCode positive, zKeyCode negative) {
        return (window.Input.keyIsPressed(positive) ? 1 : 0) - (window.Input.keyIsPressed(negative) ? 1 : 0);
    }

    private void play(const String &in next) {
        if (next == clip)
            return;
        clip = next;
        robot.animator.stopAll();
        robot.animator.play(clip);
    }

    private void jump(zKeyCode) {
        if (character.onGround())
            character.jump(UP * JUMP_SPEED);
    }

    private void swingCamera(int, int, int dx, int dy) {
        if (!window.Input.mouseButtonIsPressed(ZMB_RIGHT))
            return;
        yaw -= dx * 0.005f;
        pitch = min(max(pitch + dy * 0.005f, -0.05f), 1.3f);
    }

    private void zoom(int, int notches) {
        distance = min(max(distance - notches, 4.0f), 24.0f);
    }
}
