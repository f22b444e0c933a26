#include "../include/Test.as"

void checkColor(const Color &in color, float r, float g, float b, float a, const String &in what) {
    checkNear(Vector3(color.r, color.g, color.b), Vector3(r, g, b), what);
    checkNear(color.a, a, what);
}

void test() {
    checkColor(Color(), 0, 0, 0, 1, "the default");
    checkColor(Color(255, 51, 0, 255), 1, 0.2f, 0, 1, "bytes");
    checkColor(Color(2.0f, -0.5f, 0.0f, 1.0f), 1, 0.5f, 0, 1, "floats");
    checkColor(ORANGE, 1, 0.5f, 0.25f, 1, "a named colour");

    Color color;
    color.setValue(0, 102, 255, 51);
    checkColor(color, 0, 0.4f, 1, 0.2f, "set from bytes");

    DirectionalLight sun;
    sun.color = color;
    checkColor(sun.color, 0, 0.4f, 1, 0.2f, "read back from a light");

    WHITE = RED;
    checkColor(PointLight().color, 1, 0, 0, 1, "a new light after WHITE was changed");
}
