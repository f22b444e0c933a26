#include "../include/Test.as"

Scene@ scene;
Object@ ground;
Object@ ball;
CollisionInfo@ landing;

Object@ addObject(Proxy@ proxy, const Vector3 &in position) {
    Object object;
    object.position = position;
    @object.proxy = proxy;
    scene.add(object);
    return object;
}

void onLanding(zCollisionEventType type, Entity@ own, Entity@ other, CollisionInfo@ info) {
    check(type == CET_COLLISION && cast<Object>(own) is ball && cast<Object>(other) is ground, "arguments");
    @landing = info;
    own.linVel = Vector3(0, 0, 20);
}

void onLeaving(zCollisionEventType type, Entity@ own, Entity@ other, CollisionInfo@ info) {
    check(type == CET_COLLISION_ENDED && info is null, "the end of a contact has no info");
    checkNear(landing.normal, Vector3(0, 0, -1), "an info can be kept", 0.01f);

    // Everything goes while the world is in the middle of its update.
    @own.proxy = null;
    scene.remove(ball);
    @ball = null;
    @ground = null;
    @scene = null;
    afterFrames(2, done);
}

void onPicked(Scene@ home, Object@ object, Vector3 point, Vector3 normal) {
    check(home is scene && object is ground, "the ray's masks leave the ball out");
    checkNear(point + normal, Vector3(0, 0, 1), "point and normal", 0.01f);
}

void checkProxyKinds() {
    Proxy@ platform = scene.world.createPlatformProxy();
    check(platform.type == PT_KINEMATIC && PlatformProxy().type == PT_STATIC, "default types");
    check(cast<CharacterProxy>(platform) is null && cast<PlatformProxy>(Proxy()) is null, "casts to another kind");
    cast<PlatformProxy>(platform).up = Vector3(1, 0, 0);
    checkNear(PlatformProxy(cast<PlatformProxy>(platform)).up, Vector3(1, 0, 0), "a copy of a platform");

    Proxy proxy(PT_DYNAMIC);
    proxy.damping.setScale(0.25f, 0.5f);
    proxy.autodisable.setAngThreshold(3);
    proxy.setRelForce(Vector3(1, 0, 0), Vector3(0, 2, 0));
    Vector3 at;
    checkNear(proxy.getRelForce(at), Vector3(1, 0, 0), "relative force");
    checkNear(at, Vector3(0, 2, 0), "its position");
    Proxy@ copy = Proxy(proxy);
    checkNear(copy.damping.getAngScale() + copy.autodisable.getAngThreshold(), 3.5f, "a copy's settings");

    ConvexHullGeom@ hull = Proxy().addConvexHull();
    hull.addVertex(Vector3(1, 2, 3));
    checkNear(hull.getVertex(hull.getNumberOfVertices() - 1), Vector3(1, 2, 3), "a hull outlives its proxy");
}

void test() {
    @scene = Scene(Partition());
    control.addScene(scene);
    scene.world.gravity = Vector3(0, 0, -10);
    checkProxyKinds();

    @ground = addObject(Proxy(), Vector3());
    ground.proxy.addPlane(Vector3(0, 0, 1), 0);
    @ball = addObject(scene.world.createProxy(PT_DYNAMIC), Vector3(0, 0, 0.49f));
    ball.proxy.addSphere(0.5f);
    ball.proxy.collisionGroupBitmask = 2;
    ball.proxy.collision += onLanding;
    ball.proxy.collisionEnded += onLeaving;

    check(scene.world.pickClosestObject(Vector3(0, 0, 5), Vector3(0, 0, -5), onPicked, 2, 1), "pick");
    check(!scene.world.pickClosestObject(Vector3(0, 0, 5), Vector3(0, 0, 4), null), "a miss without a callback");
    waitForDone();
}
