//! concurrent
// Makes and drops all that a frame can refer to, in every frame, while the frame before is being drawn.

#include "../include/Test.as"

const uint FRAMES = 24;
const uint CROWD_SIDE = 24; // Enough objects for the collection to fan out.

Scene scene(OctreePartition());
ResourcePool pool;
Window@ mainWindow;
Model@ crowdModel = Cube();

uint frame = 0;
uint hits = 0;
Array<Object@> passing;
RenderTexture@ screen;
Window@ extraWindow;

Object@ addPassing(Object@ object, float x, float y, float z) {
    object.setPosition(x, y, z);
    scene.add(object);
    passing.add(object);
    return object;
}

Object@ objectOf(Model@ model) {
    Object object;
    @object.model = model;
    return object;
}

Viewport@ newViewport() {
    Camera camera(90, 1, 0.1f, 100);
    @camera.debugInfoRef = DebugInfo();
    camera.debugInfoRef.collectVolumes = true;
    addPassing(camera, 0, 0, 0);
    Viewport viewport(0, 0, 32, 32);
    viewport.addCamera(0, camera);
    viewport.enableClear();
    return viewport;
}

Window@ newWindow() {
    Window@ window = control.getRenderer().createWindow(32, 32, false);
    window.addViewport(newViewport());
    window.open();
    return window;
}

void replaceScenery() {
    for (uint i = 0; i < passing.length(); ++i)
        scene.remove(passing[i]);
    passing.resize(0);

    Model@ cone = Cone();
    cone.setMaterial(pool.getMaterial("../../Assets/Materials/UnlitMat.zmat"));
    addPassing(objectOf(cone), 2, 4, 0);
    addPassing(objectOf(Cube()), 0, 3, 0);

    SpotLight spot(0.5f, 5);
    spot.setShadowMap(TX_32, TX_32);
    addPassing(spot, 0, 0, 0);
    addPassing(PointLight(3), 0, 2, 0);
    DirectionalLight sun;
    sun.setShadowMap(TX_32, TX_32);
    addPassing(sun, 0, 0, 0);
}

/// The whole crowd shares one surface, which shows in turn a render texture, a dead one and new materials.
void changeCrowd() {
    @screen = null;
    if (frame % 4 == 0) {
        @screen = RenderTexture(32, 32);
        screen.addViewport(newViewport());
        screen.pick(16, 16, picked);
        crowdModel.setMaterial(screen.material);
    } else if (frame % 4 == 2) {
        crowdModel.setMaterial(Material());
    } else if (frame % 4 == 3) {
        crowdModel.setDrawMode(DM_EMISSIVE);
    }
}

void picked(Scene@, Object@ object, Vector3, Vector3) {
    if (object !is null && object.position.y == 3)
        ++hits;
}

void step() {
    if (frame == FRAMES) {
        checkEqual(hits, FRAMES + FRAMES / 4, "the picks that hit the cube");
        return;
    }
    replaceScenery();
    changeCrowd();
    mainWindow.removeViewport(0);
    mainWindow.addViewport(newViewport());
    mainWindow.pick(16, 16, picked);

    // Now and then the old window goes first, while it is being drawn.
    if (frame % 2 == 0)
        @extraWindow = null;
    @extraWindow = newWindow();
    afterFrames(++frame < FRAMES ? 1 : 2, step);
}

void test() {
    control.setRenderer(OpenGL4Renderer());
    @mainWindow = newWindow();
    for (uint i = 0; i < CROWD_SIDE * CROWD_SIDE; ++i) {
        Object@ member = objectOf(crowdModel);
        member.setPosition(2.0f * (i % CROWD_SIDE) - CROWD_SIDE, 40, 2.0f * (i / CROWD_SIDE) - CROWD_SIDE);
        scene.add(member);
    }
    afterFrames(1, step);
}
