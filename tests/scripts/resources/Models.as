#include "../include/Test.as"

void testMaterials() {
    Material material;
    check(material.type == MT_OPAQUE && material.mode == DM_NORMAL && !material.dualSided, "the defaults");
    material.type = MT_SKIN;
    material.mode = DM_ADDITIVE;
    material.dualSided = true;
    check(material.type == MT_SKIN && material.mode == DM_ADDITIVE && material.dualSided, "the new settings");
    check(Material(MT_TRANSLUCENT).type == MT_TRANSLUCENT);
}

void testSurfaces() {
    Surface surface;
    check(surface.name == "" && surface.material is null && !surface.useSpriteHack, "a new surface");
    Material material;
    @surface.material = material;
    check(surface.material is material);
    @surface.material = null;
    check(surface.material is null);
}

void testModels() {
    checkEqual(Model().getSurfaceCount(), 0);
    checkEqual(Sphere().getSurfaceCount() + Cone().getSurfaceCount() + Quad().getSurfaceCount(), 3);

    Model@ cube = Cube();
    check(cube.getSurface(1) is null && cube.getSurface("none") is null, "absent surfaces");
    check(cube.getLocatorCount() == 0 && cube.getLocator(0) is null && cube.getLocator("none") is null, "locators");

    Material paint;
    cube.setMaterial(paint);
    cube.setColor(Color(0.25f, 0.5f, 0.75f, 1.0f));
    cube.setDrawMode(DM_EMISSIVE);
    cube.setMaterialType(MT_TRANSPARENT);
    cube.visible = false;
    check(paint.color.b == 0.75f && paint.mode == DM_EMISSIVE && paint.type == MT_TRANSPARENT, "the shared material");

    Model copy(cube);
    copy.getSurface(0).material.color.b = 0;
    check(!copy.visible && copy.getSurface(0).material.mode == DM_EMISSIVE, "what a copy keeps");
    checkNear(paint.color.b, 0.75f, "the original's colour");
}

void test() {
    testMaterials();
    testSurfaces();
    testModels();
}
