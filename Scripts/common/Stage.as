// What every sample with a window starts from: a scene with gravity, a window that shows it, and a panel of text.

#include "Hud.as"

const String CONTENT = "../../Assets/Samples/";
const Vector3 UP(0, 0, 1);

const uint WINDOW_WIDTH = 1280;
const uint WINDOW_HEIGHT = 720;
const float FIELD_OF_VIEW = 42; // Degrees, from top to bottom.
const float VIEW_DISTANCE = 80; // The sun's shadows are spread over it, so less is sharper.

Control@ app;
ResourcePool pool;
Scene@ scene;
Camera@ camera;
Window@ window;
Viewport@ viewport;
Hud@ hud;

Color rgb(float red, float green, float blue) {
    return Color(red, green, blue, 1.0f);
}

// `help` has a key and what it does on each line. F1 and Escape work in every sample.
void openStage(Control@ control, const String &in title, const Array<Array<String>> &in help) {
    @app = control;
    @scene = Scene(OctreePartition());
    scene.world.gravity = UP * -9.81f;
    app.addScene(scene);

    @camera = Camera(FIELD_OF_VIEW, 1, 0.3f, VIEW_DISTANCE);
    scene.add(camera);
    addSky();

    @hud = Hud(pool, title, help);
    @viewport = Viewport();
    viewport.addCamera(0, camera);
    viewport.addCamera(1, hud.camera);
    viewport.enableClear();
    fitWindow(null, WINDOW_WIDTH, WINDOW_HEIGHT);

    OpenGL4Renderer renderer;
    app.setRenderer(renderer);
    @window = renderer.createWindow(WINDOW_WIDTH, WINDOW_HEIGHT, false);
    window.addViewport(viewport);
    window.open();

    window.Input.windowResize() += fitWindow;
    window.Input.keyDown(ZK_F1) += toggleDebugGeometry;
    window.Input.keyDown(ZK_ESCAPE) += function(key) { app.quit(); };
    app.stepped += StepCallback(hud.countFrame);
}

void aimCamera(const Vector3 &in from, const Vector3 &in at) {
    camera.position = from;
    camera.quaternion = Quaternion(at - from, UP);
}

// The sky is a sphere that travels with the camera. Its material is translucent, so that it casts no shadow.
void addSky() {
    Material@ material = pool.getMaterial(CONTENT + "Sky.zmat");
    material.dualSided = true;
    Object@ sky = ObjectFactory().createSphere(2);
    sky.model.setMaterial(material);
    sky.setScale(VIEW_DISTANCE * 0.95f);
    scene.add(sky);
    camera.link.add(sky, LM_OVERRIDE, LT_TRANSLATION);
}

void fitWindow(Window@, uint width, uint height) {
    viewport.width = width;
    viewport.height = height;
    camera.setPerspective(FIELD_OF_VIEW, float(width) / height, 0.3f, VIEW_DISTANCE);
    hud.fit(width, height);
}

void toggleDebugGeometry(zKeyCode) {
    if (camera.debugInfoRef !is null) {
        @camera.debugInfoRef = null;
        return;
    }
    DebugInfo debug;
    debug.proxies = true;
    debug.skeletons = true;
    @camera.debugInfoRef = debug;
}
