// Loads a level, looks through its camera, and has a robot walk round the court, now and then stopping to wave.

#include "../common/Player.as"

const float PATH_RADIUS = 4;
const uint STRIDES = 8;
const uint WAVES = 3;

Object@ robot;
Entity carousel;
bool walking = true;
uint loops = 0;

void main(Control@ control) {
    openStage(control, "Level", {});

    // Loading adds the file's objects, collision shapes, lights and cameras to the scene, and keeps them by name.
    Level level(scene);
    level.load(CONTENT + "Island.fbx");
    level.getLight("Sun").setShadowMap(TX_1024, TX_1024);
    camera.xForm = level.getCamera("Overview").xForm;
    for (uint i = 0; i < level.getLocatorCount(); ++i)
        echo(level.getLocator(i).name + " is at " + level.getLocator(i).position.toString());

    @robot = addRobot(Transform(Quaternion(), Vector3(PATH_RADIUS, 0, 0)), "Walk");
    robot.animator.animationEnded += onLoopEnded;
    carousel.link.add(robot, LM_CHILD);
    scene.stepped += function(seconds) {
        if (walking)
            carousel.rotate(UP, seconds * WALK_SPEED * 0.6f / PATH_RADIUS);
    };
}

void onLoopEnded(Entity@, Animation@ clip) {
    if (++loops < (walking ? STRIDES : WAVES))
        return;
    loops = 0;
    walking = !walking;
    robot.animator.stop(clip);
    robot.animator.play(walking ? "Walk" : "Wave");
}
