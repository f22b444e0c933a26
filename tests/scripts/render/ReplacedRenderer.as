// The cube's mesh is on the GPU of the first renderer, which lives on in its window when the second takes over.

#include "../include/Test.as"

Scene scene(null);
Camera camera(60, 1, 0.1f, 100);
Array<Window@> windows;

void pickWithNewRenderer() {
    control.setRenderer(OpenGL4Renderer());
    Window@ window = control.getRenderer().createWindow(32, 32, false);
    Viewport viewport(0, 0, 32, 32);
    viewport.addCamera(0, camera);
    window.addViewport(viewport);
    window.open();
    window.pick(16, 16, picked);
    windows.add(window);
}

void picked(Scene@, Object@ object, Vector3, Vector3) {
    check(object !is null, "the cube is hit");
    if (windows.length() == 1)
        pickWithNewRenderer();
    else
        done();
}

void test() {
    Object cube;
    @cube.model = Cube();
    cube.setPosition(0, 5, 0);
    scene.add(cube);
    scene.add(camera);
    pickWithNewRenderer();
    waitForDone();
}
