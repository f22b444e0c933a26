// Things that fall over, and a click that sends them flying.

#include "Stage.as"

const float DENSITY = 20;
const float FLING_SPEED = 7;

Object@ addBox(const Vector3 &in size, const Transform &in place, const Color &in color, zProxyType type = PT_DYNAMIC) {
    Object@ box = ObjectFactory().createCube();
    box.model.setColor(color);
    box.xForm = Transform(place.quaternion, place.position, size);
    addBody(box, type).addBox(size.x, size.y, size.z, DENSITY);
    return box;
}

Object@ addBall(float radius, const Vector3 &in position, const Color &in color) {
    Object@ ball = ObjectFactory().createSphere();
    ball.model.setColor(color);
    ball.xForm = Transform(Quaternion(), position, Vector3(radius, radius, radius));
    addBody(ball, PT_DYNAMIC).addSphere(radius, DENSITY);
    ball.proxy.bounciness = 0.7f;
    ball.proxy.damping.setScale(0.1f, 0.4f);
    return ball;
}

Proxy@ addBody(Object@ object, zProxyType type) {
    scene.add(object);
    @object.proxy = scene.world.createProxy(type);
    return object.proxy;
}

Transform placeAt(float x, float y, float z) {
    return Transform(Quaternion(), Vector3(x, y, z));
}

// A pyramid that stands on `base`, with `rows` crates in its lowest row.
Array<Object@> stackCrates(const Transform &in base, int rows) {
    const float size = 0.7f;
    Material@ wood = pool.getMaterial(CONTENT + "Crate.zmat");
    Array<Object@> crates;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < rows - row; ++i) {
            Transform place = placeAt((i - (rows - row - 1) / 2.0f) * size * 1.12f, 0, (row + 0.5f) * size);
            place.rotate(UP, 0.12f * sin(7.0f * crates.length()));
            Object@ crate = addBox(Vector3(size, size, size), base * place, WHITE);
            crate.model.setMaterial(wood);
            crates.add(crate);
        }
    }
    return crates;
}

// A tiled floor with its top at z = 0, under the evening sun. For samples that load no level.
void addFloorAndSun() {
    Object@ floor = addBox(Vector3(16, 16, 0.5f), placeAt(0, 0, -0.25f), WHITE, PT_STATIC);
    floor.model.setMaterial(pool.getMaterial(CONTENT + "Tiles.zmat"));

    DirectionalLight sun;
    sun.color = rgb(1.1f, 0.8f, 0.5f);
    sun.quaternion = Quaternion(Vector3(3, 2, -2.2f), UP);
    sun.setShadowMap(TX_1024, TX_1024);
    scene.add(sun);

    DirectionalLight skylight;
    skylight.color = rgb(0.24f, 0.27f, 0.48f);
    skylight.quaternion = Quaternion(Vector3(-1, 1, -2), UP);
    scene.add(skylight);
}

// The renderer answers a pick a frame later, with what it drew at that pixel.
void flingOnClick() {
    window.Input.mouseButtonDown(ZMB_LEFT) += function(button, x, y) { window.pick(x, y, fling); };
}

void fling(Scene@, Object@ object, Vector3 point, Vector3) {
    if (object is null || object.proxy is null || object.proxy.type != PT_DYNAMIC)
        return;
    Vector3 away = (point - camera.position).normalized() + UP * 0.7f;
    object.proxy.enable(); // An impulse doesn't wake a sleeping body.
    object.proxy.applyImpulse(away * (FLING_SPEED * object.proxy.mass), (point - object.position) * 0.3f);
}
