#pragma once

#include "render/Shader.h"
#include "render/UniVar.h"

#include <array>

namespace Zorvik {

/// The value of each data source.
using UniformValues = std::array<UniVar, DATA_SOURCE_COUNT>;

/// A compiled shader file. Failures go to the standard error stream, and are not tried again.
class GLShader : public GPUObject {
public:
    GLShader(const Shader& source, uint32_t glType);
    ~GLShader() override;

    /// 0 if the file couldn't be read or compiled.
    [[nodiscard]] uint32_t getName() const { return shader; }

private:
    uint32_t shader = 0;
};

/// A linked program. Failures go to the standard error stream, and are not tried again.
class GLShaderSet : public GPUObject {
public:
    /// Links those of the set's shaders that have compiled.
    explicit GLShaderSet(const ShaderSet& source);
    ~GLShaderSet() override;

    [[nodiscard]] bool isLinked() const { return program != 0; }
    void use() const;

    /// Sends the program, which must be in use, the values that it asks for and doesn't have yet.
    void applyUniforms(const UniformValues& values);

private:
    struct Uniform {
        zDataSource source;
        int32_t location;
        UniVar received;
    };

    void findUniforms();

    uint32_t program = 0;
    Array<Uniform> uniforms;
};

} // namespace Zorvik
