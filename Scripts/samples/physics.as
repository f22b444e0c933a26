// A character, a pile of crates, stairs to climb, and a merry-go-round: a motor, a hinge and two chains of ball joints.

#include "../common/Player.as"
#include "../common/Props.as"

const int CHAIN_LINKS = 4;
const float LINK_LENGTH = 0.4f;

Player@ player;
HingeJoint@ axle;
Array<Joint@> chainJoints;

void main(Control@ control) {
    openStage(control, "Physics", {{"W A S D", "walk"}, {"Space", "jump"}, {"Right drag", "look around"},
                                   {"Click", "fling a thing"}, {"R", "reverse motor"}});
    addFloorAndSun();
    @player = Player(placeAt(0, -3, 0));
    stackCrates(placeAt(-3, 1, 0), 4);
    for (int step = 0; step < 6; ++step) {
        const float rise = 0.2f * step;
        addBox(Vector3(2, 3 - 2 * rise, 0.2f), placeAt(0.4f, 5.5f + rise, 0.1f + rise), WHITE, PT_STATIC);
    }
    addMerryGoRound(3.5f, 2);

    flingOnClick();
    window.Input.keyDown(ZK_r) += function(key) {
        axle.angularmotor.setTargetSpeed(-axle.angularmotor.getTargetSpeed());
    };
}

void addMerryGoRound(float x, float y) {
    Object@ post = addBox(Vector3(0.3f, 0.3f, 2.6f), placeAt(x, y, 1.3f), rgb(0.3f, 0.32f, 0.4f), PT_STATIC);
    Object@ beam = addBox(Vector3(3, 0.35f, 0.25f), placeAt(x, y, 2.7f), rgb(0.2f, 0.7f, 0.7f));
    beam.proxy.autodisable.disable(); // A motor doesn't wake a body that has gone to sleep.

    @axle = scene.world.createHingeJoint(beam, post, beam.position, UP);
    axle.angularmotor.setTargetSpeed(1.9f);
    axle.angularmotor.setMaxForce(0.3f);
    axle.angularmotor.enable();

    hangChain(beam, beam.position + Vector3(1.4f, 0, -0.1f));
    hangChain(beam, beam.position + Vector3(-1.4f, 0, -0.1f));
}

void hangChain(Object@ holder, Vector3 hook) {
    for (int i = 0; i < CHAIN_LINKS; ++i) {
        const Transform middle(Quaternion(), hook - UP * (LINK_LENGTH / 2));
        Object@ link = addBox(Vector3(0.16f, 0.16f, LINK_LENGTH * 0.9f), middle, rgb(1.0f, 0.8f, 0.3f));
        link.proxy.damping.setScale(0.1f, 0.8f);
        chainJoints.add(scene.world.createBallJoint(holder, link, hook));
        @holder = link;
        hook -= UP * LINK_LENGTH;
    }
    Object@ weight = addBall(0.3f, hook - UP * 0.3f, rgb(0.95f, 0.25f, 0.25f));
    weight.proxy.mass = 0.5f; // Joints stretch and shake between bodies of very different weights.
    chainJoints.add(scene.world.createBallJoint(holder, weight, hook));
}
