#include "../include/Test.as"

void test() {
    PointLight lamp(10);
    checkNear(lamp.range, 10, "a point light's range");
    lamp.setScale(2);
    checkNear(lamp.range, 2, "the range after scaling");
    expectLog("ERROR - PointLight: Shadow map not yet implemented. Sorry!");
    lamp.setShadowMap(TX_64, TX_64);

    SpotLight spot(PI / 2, 3);
    spot.setShadowMap(TX_512, TX_256);
    spot.range = 4;
    spot.innerAngle = 0.25f;
    checkNear(spot.scale, Vector3(4, 4, 4), "the cone");

    Object@ copy = spot.clone();
    check(copy.objectType == OT_LIGHT && cast<DirectionalLight>(copy) is null, "the clone's kind");
    SpotLight@ twin = cast<SpotLight>(copy);
    twin.angle = PI / 3;
    checkNear(twin.scale, Vector3(2.3094f, 4, 2.3094f), "the clone's cone");
    checkNear(twin.innerAngle, 0.25f, "the clone's inner angle");
    checkNear(spot.angle, PI / 2, "the original's angle");

    Light@ light = twin;
    check(light.type == LT_SPOT && cast<SpotLight>(light) is twin, "casts through Light");
}
