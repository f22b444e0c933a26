// The running game in which NullHandleTest.cpp makes its calls. That adds `cases`, PORT, HERO and ASSORTED.

#include "../scripts/include/Test.as"

/// How many cases share a scene, which then runs for some frames with what they have left in it.
const uint BATCH_SIZE = 8;

class Message : iNetMessage, iRefObj {
    uint8 getType() { return 0; }
}

ResourcePool pool;
ObjectFactory factory(pool);
OpenALDevice device;
Animator animator;
NetworkPeer server;
NetworkPeer client;
BitmapFont@ font;
Timer@ timer;
PeerID@ peer;
OpenGL4Renderer@ renderer;
Window@ window;

Scene@ scene;
Object@ box;
OpenALContext@ sound;
Dictionary kept;
uint nextCase = 0;
bool running = false;

String@ nextKey() {
    return String(kept.getSize());
}

/// An object goes into the scene, so that what was done to it is also simulated and drawn.
void placeLastKept() {
    Object@ object;
    if (kept.get(String(kept.getSize() - 1), @object) && object !is null && object.scene is null)
        scene.add(object);
}

Scene@ newScene() {
    Scene made(OctreePartition());
    // So that even a short frame has a step of physics.
    made.simulationSpeed = 20;
    control.addScene(made);
    return made;
}

Object@ placed(Object@ object) {
    object.setPosition(0, 5, 0);
    scene.add(object);
    return object;
}

Object@ crate() {
    Object@ object = placed(factory.createCube());
    @object.proxy = scene.world.createProxy(PT_DYNAMIC);
    object.proxy.addBox(1, 1, 1);
    return object;
}

Animation@ walk() {
    // The pool knows the clip only while its model is loaded.
    Model@ model = pool.getModel(HERO);
    return pool.getAnimation(HERO + ":anims/walk");
}

Object@ hero() {
    Object@ object = placed(factory.load(HERO));
    @object.animator = Animator();
    object.animator.play(walk());
    return object;
}

Bone@ bone() {
    return hero().skeleton.getBone("arm");
}

Camera@ camera() {
    Camera made(1, 1, 1, 100);
    scene.add(made);
    Viewport viewport;
    viewport.addCamera(0, made);
    window.addViewport(viewport);
    return made;
}

Locator@ locator() {
    return factory.load(ASSORTED).getLocator(0);
}

void renewWorld() {
    kept.deleteAll();
    if (control.getRenderer() !is renderer || renderer is null) {
        @renderer = OpenGL4Renderer();
        control.setRenderer(renderer);
        @window = renderer.createWindow(16, 16, false);
        window.open();
    }
    while (window.getViewport(0) !is null)
        window.removeViewport(0);
    @scene = newScene();
    @box = crate();
    @sound = device.createContext(scene);
    camera();
}

void runBatch() {
    check(!running, "the last batch has run to its end");
    if (nextCase == cases.length()) {
        done();
        return;
    }
    running = true;
    afterFrames(2, runBatch);
    renewWorld();
    for (uint i = 0; i < BATCH_SIZE && nextCase < cases.length(); ++i)
        cases[nextCase++]();
    running = false;
}

void onNewConnection(zConnectionState state, PeerID@ remote, int) {
    if (state != CS_NEWCONNECTION || peer !is null)
        return;
    @peer = remote;
    afterFrames(1, runBatch);
}

void test() {
    // Many of the calls are refused with a line in the log.
    allowLog("");
    @font = pool.getBitmapFont("../../Assets/Fonts/Sans14.fnt");
    @timer = control.createTimer(1, true);
    timer.start();
    server.host(PORT, 1, onNewConnection);
    client.connect("127.0.0.1", PORT, null);
    waitForDone();
}
