// The script that the engine starts with: an evening on a floating island, with things to knock over.
// Scripts/samples has smaller examples, and Scripts/common what they all share.

#include "common/Player.as"
#include "common/Props.as"

const Array<Color> WISP_COLORS = {rgb(1.0f, 0.25f, 0.6f), rgb(0.15f, 0.6f, 1.0f), rgb(0.35f, 1.0f, 0.4f)};

Player@ player; // Its callbacks don't keep it alive.
Object@ crystal;
Array<PointLight@> wisps;
Array<Object@> props;
Array<Transform> propPlaces;
float time = 0;

void main(Control@ control) {
    openStage(control, "Zorvik", {{"W A S D", "walk"}, {"Space", "jump"}, {"Right drag", "look around"},
                                  {"Click", "fling a thing"}, {"R", "tidy up"}});

    // The level brings scenery, collision shapes and lights. Its locators say where the rest goes.
    Level level(scene);
    level.load(CONTENT + "Island.fbx");
    tuneLights(level);
    addProps(level);
    Object@ keeper = addRobot(level.getLocator("ZLOC_Keeper").xForm, "Wave");
    @keeper.proxy = scene.world.createProxy(PT_STATIC);
    keeper.proxy.addCylinder(BODY_RADIUS, BODY_HEIGHT, 1, placeAt(0, 0, BODY_HEIGHT / 2));
    @player = Player(level.getLocator("ZLOC_Start").xForm);

    @crystal = level.getObject("Crystal");
    addGlow(rgb(0.1f, 0.75f, 0.7f), 4.5f, 1.1f).position = crystal.position;
    addChime(crystal.position);
    for (uint i = 0; i < WISP_COLORS.length(); ++i)
        wisps.add(addGlow(WISP_COLORS[i], 3, 0.45f));

    flingOnClick();
    window.Input.keyDown(ZK_r) += tidyUp;
    scene.stepped += animate;
}

// What an FBX file can't say about its lights.
void tuneLights(Level@ level) {
    level.getLight("Sun").setShadowMap(TX_1024, TX_1024);
    SpotLight@ lamp = cast<SpotLight>(level.getLight("LampLight"));
    lamp.angle = 1.5f;
    lamp.innerAngle = 1.0f;
}

void addProps(Level@ level) {
    props = stackCrates(level.getLocator("ZLOC_Crates").xForm, 4);
    props.add(addBall(0.42f, level.getLocator("ZLOC_Ball").position + UP * 0.42f, rgb(0.95f, 0.25f, 0.25f)));

    // Dominoes in an arc around their locator, shading from sky blue to coral.
    Transform hub = level.getLocator("ZLOC_Dominoes").xForm;
    for (float share = 0; share < 1; share += 1 / 12.0f) {
        const Color color = rgb(0.3f + 0.7f * share, 0.75f - 0.4f * share, 1.0f - 0.55f * share);
        props.add(addBox(Vector3(0.55f, 0.14f, 1.05f), hub * placeAt(3.6f, 0, 0.525f), color));
        hub.rotate(UP, 0.16f);
    }

    for (uint i = 0; i < props.length(); ++i)
        propPlaces.add(props[i].xForm);
}

void tidyUp(zKeyCode) {
    for (uint i = 0; i < props.length(); ++i) {
        props[i].xForm = propPlaces[i];
        props[i].linVel = Vector3();
        props[i].angVel = Vector3();
    }
}

// A point light, and a halo that shows where it is.
PointLight@ addGlow(const Color &in color, float range, float haloRadius) {
    PointLight light(range);
    light.color = color;
    scene.add(light);

    Object@ halo = ObjectFactory().createSphere();
    halo.model.setMaterial(pool.getMaterial(CONTENT + "Halo.zmat"));
    halo.model.setColor(color);
    halo.setScale(haloRadius);
    scene.add(halo);
    light.link.add(halo, LM_OVERRIDE, LT_TRANSLATION);
    return light;
}

void addChime(const Vector3 &in position) {
    OpenALContext@ sound = OpenALDevice().createContext(scene);
    if (!sound.makeCurrent()) {
        echo("There is no sound device, so the island is silent.");
        return;
    }
    camera.link.add(sound.getListener());

    OpenALSource@ chime = sound.createSource();
    scene.add(chime);
    chime.position = position;
    chime.loop = true;
    chime.play(pool.getSound("../../Assets/Sounds/Chime.ogg"));
}

void animate(float seconds) {
    time += seconds;
    crystal.rotate(UP, seconds);
    for (uint i = 0; i < wisps.length(); ++i) {
        const float angle = 0.3f * time + 1.9f + TAU * i / wisps.length();
        wisps[i].setPosition(5 * cos(angle), 5 * sin(angle), 1.3f + 0.35f * sin(5 * angle));
    }
}
