#include "scene/resources/ResourcePool.h"
#include "support/RenderFixture.h"
#include "support/ScriptVerdict.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

namespace Zorvik::Test {

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* NO_MATERIAL = "No material found for surface. check your config.ini";

class FailureTest : public RenderTest {
protected:
    void startWithout(RendererSettings::Slot slot) {
        RendererSettings settings = defaultRendererSettings();
        settings.materials[slot] = "";
        startRenderer(settings);
        log.clear();
    }
};

TEST_F(FailureTest, SurfaceWithoutItsDefaultMaterialIsLeftOut) {
    startWithout(RendererSettings::UnlitTextureMat);
    const auto material = unlit(Color::RED);
    material->addTexture({{}, makeTexture(1, 1, {Color::WHITE})});
    const WeakPtr<Surface> surface = addQuad({-2, 4, 0}, 1.0f, material)->get_model()->getSurface(0);
    addQuad({2, 4, 0}, 1.0f, unlit(Color::GREEN));
    draw();
    EXPECT_PIXEL(colorAt({-2, 4, 0}), Color::BLACK);
    EXPECT_PIXEL(colorAt({2, 4, 0}), Color::GREEN);
    EXPECT_THAT(log.warnings(), ElementsAre("No material configured for Additive/Emissive Opaque. "
                                            "Please specify 'UnlitTextureMat' in config"));
    EXPECT_THAT(log.errors(), ElementsAre(NO_MATERIAL));
    log.clear();

    scene->clear();
    draw();
    EXPECT_TRUE(surface.expired());
}

TEST_F(FailureTest, LightWithoutItsMaterialIsLeftOut) {
    startWithout(RendererSettings::DefaultPointLightMat);
    addSun(Vector3::UNIT_Y, Color::RED);
    scene->add(new PointLight(100.0f));
    addQuad({0, 4, 0}, 1.0f);
    draw();
    EXPECT_PIXEL(colorAt({0, 4, 0}), Color::RED);
    EXPECT_THAT(log.errors(), ElementsAre(NO_MATERIAL));
    log.clear();
}

TEST_F(FailureTest, PictureStaysUngradedWithoutTheLookUpMaterial) {
    startWithout(RendererSettings::LUTMat);
    camera->setLUTTexture(makeTexture(2, 4, std::vector<Color>(8, Color::WHITE)).get());
    addQuad({0, 4, 0}, 1.0f, unlit(Color::RED));
    draw();
    EXPECT_PIXEL(colorAt({0, 4, 0}), Color::RED);
    EXPECT_THAT(log.errors(), ElementsAre(NO_MATERIAL));
    log.clear();
}

TEST_F(FailureTest, BrokenShadersAreReportedOnceAndDrawNothing) {
    TempDir files;
    const std::string broken = files.write("broken.frag", "#version 420\nvec4 texel() { return nonsense; }");
    const std::string absent = files.write("absent.vert", "");
    files.write("main.frag", "#version 420\nvec4 texel(); out vec4 color; void main() { color = texel(); }");
    const std::string path = files.write("bad.zmat", "ZMA\nMode=Emissive\nV=absent.vert\nF=main.frag\nF=broken.frag\n");
    addQuad({0, 1, 0}, 4.0f, makeShared<ResourcePool>()->getMaterial(path.c_str()));
    addQuad({2, 4, 0}, 1.0f, unlit(Color::GREEN));
    std::remove(absent.c_str());

    testing::internal::CaptureStderr();
    draw();
    const std::string complaints = testing::internal::GetCapturedStderr();
    EXPECT_THAT(complaints, HasSubstr("GLShader: couldn't open file: " + absent + "\nNo such file"));
    EXPECT_THAT(complaints, HasSubstr("Error in shader file: " + broken + "\n"));
    EXPECT_THAT(complaints, HasSubstr("nonsense"));
    EXPECT_THAT(complaints, HasSubstr("Error in shader program: \n"));

    testing::internal::CaptureStderr();
    draw();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_PIXEL(colorAt({0, 1, 0}), Color::BLACK);
    EXPECT_PIXEL(colorAt({2, 4, 0}), Color::GREEN);
}

TEST(ContextFailure, IsLoggedAndTheScriptGoesOn) {
    TempDir files;
    const std::string script = files.write("main.as", "#include \"" + sourcePath("tests/scripts/include/Test.as") + R"("
        Window@ window;
        Scene scene(null);
        void test() {
            expectLog("ERROR - Failed to create SDL Context");
            control.setRenderer(OpenGL4Renderer());
            @window = control.getRenderer().createWindow(32, 32, false);
            window.open();

            Camera camera(60, 1, 1, 100);
            Viewport viewport(0, 0, 32, 32);
            viewport.addCamera(0, camera);
            window.addViewport(viewport);
            scene.add(camera);
            scene.add(PointLight(10));
            window.pick(5, 5, function(where, object, position, normal) { done(); });
            waitForDone();
        })");

    setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
    ScriptProcess process(script);
    unsetenv("MESA_GL_VERSION_OVERRIDE");
    EXPECT_EQ(judgeScriptTest(process), "") << process.output();
}

} // namespace

} // namespace Zorvik::Test
