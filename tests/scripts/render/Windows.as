#include "../include/Test.as"

Scene scene(null);
Window@ window;
Object@ cube;

void test() {
    check(control.getRenderer() is null, "no renderer at first");
    OpenGL4Renderer renderer;
    control.setRenderer(renderer);
    check(cast<OpenGL4Renderer>(control.getRenderer()) is renderer, "the renderer comes back");

    expectLog("WARNING - Setting default materials in script is deprecated. Please use config.ini instead.");
    renderer.setPickingMat(Material());

    checkEqual(renderer.getDisplayCount(), 1, "the display count");
    DisplayMode mode = renderer.getDisplay(0).getCurrentDisplayMode();
    check(mode.width > mode.height && mode.height > 0, "the display's size");
    checkEqual(mode.toString(), String(mode.width) + "x" + String(mode.height) + " @ " + String(mode.refresh) + "Hz");
    checkEqual(DisplayMode().toString(), "0x0 @ 0Hz");

    @window = renderer.createWindow(64, 48, false);
    check(!window.isOpen(), "closed at first");
    window.VSync = true;
    window.open();
    check(window.isOpen() && window.VSync && !window.fullScreen && !window.GrabInput, "the window's flags");
    checkEqual(window.getDisplayIndex(), 0, "the window's display");

    Camera camera(60, 64.0f / 48, 0.1f, 100);
    Viewport viewport(0, 0, window.width, window.height);
    viewport.addCamera(0, camera);
    window.addViewport(viewport);
    scene.add(camera);

    @cube = Object();
    @cube.model = Cube();
    cube.setPosition(0, 5, 0);
    scene.add(cube);

    window.pick(32, 24, null);
    window.pick(32, 24, picked);
    waitForDone();
}

void picked(Scene@ where, Object@ object, Vector3 position, Vector3 normal) {
    check(where is scene && object is cube, "the cube is picked");
    checkNear(position, Vector3(0, 4.5f, 0), "the position", 0.01f);
    checkNear(normal, Vector3(0, 1, 0), "the normal");

    // This runs inside the renderer, which must survive it.
    window.close();
    window.open();
    @window = null;
    control.setRenderer(null);
    check(control.getRenderer() is null, "the renderer is gone");
    afterFrames(2, done);
}
