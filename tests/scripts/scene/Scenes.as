#include "../include/Test.as"

class Clock {
    Scene@ scene;
    int steps = 0;
    float seconds = 0;

    Clock(Partition@ partition, float speed) {
        @scene = Scene(partition);
        scene.simulationSpeed = speed;
        scene.stepped += StepCallback(this.step);
        control.addScene(scene);
    }

    void step(float length) {
        ++steps;
        seconds += length;
    }
}

Clock@ fast;
Clock@ frozen;
Clock@ removed;
int frames = 0;
float totalMs = 0;

void checkClocks(float frameMs) {
    ++frames;
    totalMs += frameMs;
    if (totalMs < 20)
        return;

    checkNear(fast.seconds, 2 * totalMs / 1000, "time at double speed");
    check(frozen.steps == frames && frozen.seconds == 0, "a frozen scene still steps");
    checkEqual(removed.steps, 0, "steps of a removed scene");
    done();
}

void test() {
    Partition@ octree = OctreePartition();
    check(cast<OctreePartition>(octree) !is null && cast<OctreePartition>(Partition()) is null, "partition casts");

    @fast = Clock(octree, 2);
    @frozen = Clock(Partition(), 0);
    @removed = Clock(null, 1);
    control.removeScene(removed.scene);
    control.addScene(Scene(null));
    control.addScene(null);
    checkNear(fast.scene.simulationSpeed, 2, "speed");

    Object object;
    removed.scene.add(object);
    expectLog("WARNING - Object is already in a scene.");
    frozen.scene.add(object);
    check(object.scene is removed.scene, "the first scene, made without a partition, keeps the object");
    removed.scene.remove(object);
    fast.scene.add(object);
    check(object.scene is fast.scene, "a removed object can enter another scene");

    control.stepped += checkClocks;
    waitForDone();
}
