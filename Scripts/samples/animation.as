// A ball runs laps along a spline while a cube spins in the middle and hops whenever the ball completes a lap.
// Space pauses and resumes the ball, R reverses it, and Escape quits.

const Vector3 UP(0, 0, 1);

Control@ app;
Scene@ scene;
Window@ window;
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
    lap.addFrames(Vector3(0, -4, 0), Vector3(4, -2, 1), Vector3(4, 2, 0), Vector3(0, 4, 2));
    lap.addFrames(Vector3(-4, 2, 0), Vector3(-4, -2, 1), Vector3(0, -4, 0));
    lap.build(IM_CURVED);

    // Four keyframes make one Bézier curve, with the inner two as its controls.
    @hop = ObjectAnimation("hop", 1.5f);
    hop.addFrames(Vector3(), Vector3(0, 0, 3), Vector3(0, 0, 3), Vector3());
    hop.build(IM_CURVED_CONTROL);
}

void spin(Object@ object) {
    // A cube looks the same after a quarter turn, so that makes a seamless loop.
    ObjectAnimation turn("turn", 30);
    turn.addPath(Quaternion(), Quaternion(UP, 1.5707964f), 1);
    turn.build(IM_LINEAR);
    object.animator.play(turn);
}

void openWindow() {
    Camera camera(60, 16.0f / 9, 0.1f, 100);
    camera.setPosition(0, -12, 6);
    camera.lookAt(lift);
    scene.add(camera);

    DirectionalLight sun;
    sun.setRotation(Quaternion(Vector3(1, 2, -3), UP));
    scene.add(sun);

    Viewport viewport(0, 0, 960, 540);
    viewport.addCamera(0, camera);
    viewport.enableClear(Color(0.1f, 0.12f, 0.16f, 1.0f));

    OpenGL4Renderer renderer;
    app.setRenderer(renderer);
    @window = renderer.createWindow(960, 540, false);
    window.addViewport(viewport);
    window.open();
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
    @app = control;
    @scene = Scene(Partition());
    control.addScene(scene);
    buildAnimations();

    @ball = addAnimated(Sphere(), Color(1.0f, 0.5f, 0.1f, 1.0f));
    ball.setScale(0.5f);
    ball.animator.animationEnded += onLap;
    ball.animator.play(lap);

    // Clips on one object are averaged, so the hop goes on an invisible lift that carries the spinning cube.
    @cube = addAnimated(Cube(), Color(0.3f, 0.6f, 1.0f, 1.0f));
    @lift = addAnimated(Model(), Color());
    lift.link.add(cube, LM_OVERRIDE, LT_TRANSLATION);
    spin(cube);

    openWindow();
    window.Input.keyDown(ZK_SPACE) += togglePause;
    window.Input.keyDown(ZK_r) += reverse;
    window.Input.keyDown(ZK_ESCAPE) += function(key) { app.quit(); };
}
