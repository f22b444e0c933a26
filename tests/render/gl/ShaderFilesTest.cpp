/*
 * Runs glslangValidator on the shader files of every default material and shows its output if it
 * refuses them; no window or renderer is needed.
 */
#include "render/DefaultMaterials.h"
#include "support/ChildProcess.h"
#include "support/RenderFixture.h"

namespace Zorvik::Test {

namespace {

// Mesa accepts some GLSL that other drivers refuse.
TEST(ShaderFiles, EveryDefaultMaterialIsStandardGLSL) {
    const DefaultMaterials defaults(defaultRendererSettings());
    for (int index = 0; index < RendererSettings::SLOT_COUNT; ++index) {
        const auto slot = static_cast<RendererSettings::Slot>(index);
        SCOPED_TRACE(RendererSettings::keyOf(slot));
        const Material* material = defaults.get(slot);
        ASSERT_TRUE(material && material->shaderSet);

        // With -l the stages are also linked as one program, so outputs and inputs that don't
        // match fail too.
        std::vector<std::string> command{"glslangValidator", "-l"};
        for (const SharedPtr<Shader>& shader : material->shaderSet->shaders)
            command.emplace_back(shader->getName().c_str());
        ChildProcess validator(command);
        EXPECT_EQ(validator.wait().code, 0) << validator.output();
    }
}

} // namespace

} // namespace Zorvik::Test
