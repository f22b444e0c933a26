#include "../include/Test.as"

int misses = 0;

void onPick(Scene@ scene, Object@ object, Vector3 position, Vector3 normal) {
    ++misses;
    check(scene is null && object is null, "a miss names nothing");
    checkNear(position, Vector3(0, 0, 0), "the position of a miss");
    checkNear(normal, Vector3(0, 1, 0), "the normal of a miss");
}

void test() {
    RenderTexture target(64, 32);
    check(target.width == 64 && target.height == 32 && target.material !is null, "a new render texture");

    Viewport view(0, 0, 32, 16);
    checkEqual(target.addViewport(Viewport()), 0, "the first index");
    checkEqual(target.addViewport(view), 1, "the second index");
    target.removeViewport(0);
    check(target.getViewport(0) is null && target.getViewport(1) is view, "viewports by index");

    target.pick(8, 24, onPick);
    target.pick(8, 8, null);
    checkEqual(misses, 0, "answers to a pick that the renderer has yet to see");
    target.pick(8, 8, onPick);
    checkEqual(misses, 1, "answers to a pick above the viewport");

    Projection lens(60, 2, 1, 100);
    lens.FOV = 45;
    checkNear(lens.FOV, 45, "the field of view");
    Camera camera(-1, 1, 1, -1, 0, 10);
    camera.projection = lens;
    camera.setLUTTexture(null);
    check(cast<Camera>(camera.clone()) !is null, "a camera's clone is a camera");

    // Once the viewport has let go of a camera, nothing else may hold it.
    Entity anchor;
    view.addCamera(3, Camera(60, 1, 1, 10));
    anchor.link.add(view.getCamera(3));
    view.removeCamera(view.getCamera(3));
    check(view.getCamera(3) is null && anchor.link.get(0) is null, "the removed camera is gone");
}
