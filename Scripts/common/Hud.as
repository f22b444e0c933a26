// A panel with the controls and the frame time. It has a scene of its own, which its camera shows pixel for pixel.

class Hud {
    Camera@ camera = Camera(0, 1, 0, -1, 1, 10);

    private Scene@ scene = Scene(Partition());
    private BitmapFont@ font;
    private Panel@ panel;
    private Label@ frameTime;
    private float elapsedMs = 0;
    private uint frames = 0;

    Hud(ResourcePool@ pool, const String &in title, const Array<Array<String>> &in help) {
        @font = pool.getBitmapFont("../../Assets/Fonts/Sans14.fnt");
        camera.setPosition(0, -5, 0);
        scene.add(camera);

        Array<Array<String>> lines = help;
        lines.add({"F1", "debug geometry"});
        lines.add({"Esc", "quit"});

        @panel = Panel(262, 48 + 18 * lines.length());
        panel.model.setDrawMode(DM_EMISSIVE);
        panel.model.setMaterialType(MT_TRANSLUCENT);
        panel.model.setColor(Color(0.06f, 0.06f, 0.14f, 0.6f));
        panel.setPosition(16, 1, -16);
        scene.add(panel);

        write(title, 0, 0, WHITE);
        @frameTime = write("", 180, 0, WHITE);
        for (uint i = 0; i < lines.length(); ++i) {
            write(lines[i][0], 0, 26 + 18 * i, Color(1.0f, 0.8f, 0.5f, 1.0f));
            write(lines[i][1], 98, 26 + 18 * i, Color(0.88f, 0.88f, 0.96f, 1.0f));
        }
    }

    void fit(uint width, uint height) {
        camera.setOrthogonal(0, width, 0, -float(height), 1, 10);
    }

    void countFrame(float frameMs) {
        ++frames;
        elapsedMs += frameMs;
        if (elapsedMs < 500)
            return;
        frameTime.text = String(int(elapsedMs / frames + 0.5f)) + " ms";
        elapsedMs = 0;
        frames = 0;
    }

    // In front of the panel, in pixels from its inner top left corner.
    private Label@ write(const String &in text, float x, float y, const Color &in color) {
        Label label(font, text);
        label.model.setColor(color);
        label.position = panel.position + Vector3(14 + x, -1, -12 - y);
        scene.add(label);
        return label;
    }
}
