#include "../include/Test.as"

void refuses(const String &in what, int times = 1) {
    for (int i = 0; i < times; ++i)
        expectLog("ERROR - Unsupported: Character proxy " + what);
}

void test() {
    Scene scene(Partition());
    CharacterProxy@ character = scene.world.createCharacterProxy();
    checkNear(character.up, Vector3(0, 0, 1), "up");
    checkNear(character.gravity, Vector3(), "gravity");
    checkNear(character.stepheight, 0.3f, "step height");
    checkNear(character.jumpspeed, 10, "jump speed");
    checkNear(character.terminalspeed, 55, "terminal speed");
    checkNear(character.maxslope, 1.2566371f, "slope");
    checkNear(character.maxpenetration, 0.1f, "penetration");

    character.disableCollisionResponse();
    check(!character.collisionResponseEnabled(), "a character can be made a ghost");
    character.damping.setLinScale(1.5f);
    character.damping.setAngScale(-2);
    checkNear(character.damping.getLinScale() - character.damping.getAngScale(), 1, "damping is clamped");

    const Vector3 v(1, 2, 3);
    Proxy@ proxy = character;
    refuses("cannot change type.");
    proxy.type = PT_DYNAMIC;
    refuses("can not set mass.");
    proxy.mass = 2;
    refuses("does not support bounciness.");
    character.bounciness = 1;
    refuses("does not support friction.");
    character.friction = 1;
    refuses("does not support rolling friction.");
    character.rollingFriction = 1;
    refuses("does not support angular factor.");
    character.angularFactor = v;
    refuses("does not support linear factor.");
    character.linearFactor = v;

    refuses("does not support torques/forces or impulses.", 4);
    character.force = v;
    character.torque = v;
    character.setRelForce(v, v);
    character.applyTorqueImpulse(v);

    refuses("does not support auto disable functionality.", 4);
    character.enable();
    character.disable();
    character.autodisable.enable();
    check(!character.enabled(), "enabled");

    expectLog("WARNING - Unsupported: Plane geometry in character proxy.");
    character.addPlane(v, 0);
    expectLog("WARNING - Unsupported: Triangle mesh geometry in character proxy");
    character.addTriangleMesh(Model());
    check(character.type == PT_KINEMATIC && character.mass == 0, "nothing has changed");
}
