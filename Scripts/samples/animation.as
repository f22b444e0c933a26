// A ball runs laps along a spline while a cube spins in the middle and hops whenever the ball completes a lap.

#include "../common/Props.as"

Object@ ball;
Object@ cube;
Object@ lift;
ObjectAnimation@ lap;
ObjectAnimation@ hop;
bool running = true;
float direction = 1;

Object@ addAnimated(Model@ model, const Color &in color) {
    model.setColor(color);
    Object object;
    @object.model = model;
    @object.animator = Animator();
    scene.add(object);
    return object;
}

void buildAnimations() {
    // One keyframe for each time step, here half a second. The spline rounds the corners.
    @lap = ObjectAnimation("lap", 2);
    lap.addFrames(Vector3(0, -4, 1), Vector3(4, -2, 2), Vector3(4, 2, 1), Vector3(0, 4, 3));
    lap.addFrames(Vector3(-4, 2, 1), Vector3(-4, -2, 2), Vector3(0, -4, 1));
    lap.build(IM_CURVED);

    // Four keyframes make one Bézier curve, with the inner two as its controls.
    @hop = ObjectAnimation("hop", 1.5f);
    hop.addFrames(Vector3(), Vector3(0, 0, 3), Vector3(0, 0, 3), Vector3());
    hop.build(IM_CURVED_CONTROL);
}

void spin(Object@ object) {
    // A cube looks the same after a quarter turn, so that makes a seamless loop.
    ObjectAnimation turn("turn", 30);
    turn.addPath(Quaternion(), Quaternion(UP, PI / 2), 1);
    turn.build(IM_LINEAR);
    object.animator.play(turn);
}

void onLap(Entity@, Animation@ animation) {
    echo("The ball has finished a " + animation.name + ".");
    lift.animator.play(hop, false);
}

void togglePause(zKeyCode) {
    running = !running;
    if (running)
        ball.animator.resume(lap);
    else
        ball.animator.pause(lap);
}

void reverse(zKeyCode) {
    direction = -direction;
    ball.animator.speed(lap, direction);
}

void main(Control@ control) {
    openStage(control, "Animation", {{"Space", "pause the ball"}, {"R", "reverse it"}});
    addFloorAndSun();
    aimCamera(Vector3(0, -13, 4.5f), UP * 1.5f);
    buildAnimations();

    @ball = addAnimated(Sphere(), rgb(1.0f, 0.5f, 0.1f));
    ball.setScale(0.5f);
    ball.animator.animationEnded += onLap;
    ball.animator.play(lap);

    // Clips on one object are averaged, so the hop goes on an invisible lift that carries the spinning cube.
    @cube = addAnimated(Cube(), rgb(0.3f, 0.6f, 1.0f));
    @lift = addAnimated(Model(), Color());
    lift.setPosition(0, 0, 0.5f);
    lift.link.add(cube, LM_OVERRIDE, LT_TRANSLATION);
    spin(cube);

    window.Input.keyDown(ZK_SPACE) += togglePause;
    window.Input.keyDown(ZK_r) += reverse;
}
