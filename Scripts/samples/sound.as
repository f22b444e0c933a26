// A chime circles the listener once: right, ahead, left and behind. It is best heard on headphones.
// There is no window, and without a sound device the sample runs in silence.

const float LAP_MS = 4000;

Control@ app;
Scene@ scene;        // It keeps the sound context, and the source that is added to it, alive.
Entity@ carousel;
float elapsedMs = 0;

void main(Control@ control) {
    @app = control;
    @scene = Scene(Partition());

    OpenALContext@ context = OpenALDevice().createContext(scene);
    // A listener takes on the engine's axes, +Y ahead and +Z up, when it is first placed.
    context.getListener().setPosition(0, 0, 0);

    // A source is an object like any other, so it can be linked to whatever makes the sound.
    OpenALSource@ source = context.createSource();
    scene.add(source);
    source.setPosition(2, 0, 0);
    @carousel = Entity();
    carousel.link.add(source, LM_CHILD);

    source.loop = true;
    source.volume = 0.8f;
    if (source.play(ResourcePool().getSound("../../Assets/Sounds/Chime.ogg")))
        echo("The chime goes round you, from right to left.");

    control.stepped += onStep;
}

void onStep(float frameMs) {
    elapsedMs += frameMs;
    carousel.setRotation(Vector3(0, 0, 1), 6.2831853f * elapsedMs / LAP_MS);
    if (elapsedMs >= LAP_MS)
        app.quit();
}
