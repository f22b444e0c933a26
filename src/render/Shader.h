#pragma once

#include "core/Array.h"
#include "core/Resource.h"
#include "render/GPUObject.h"

namespace Zorvik {

enum class ShaderKind : uint32_t { Vertex = 1, Geometry = 2, Fragment = 3 };

/// One stage of a program. Its name is the path of its GLSL file, which the device reads when it compiles the shader.
class Shader : public Resource {
public:
    Shader(const String& fileName, ShaderKind kind) : Resource(fileName, ResourceType::Shader), kind(kind) {}

    const ShaderKind kind;
    GPUHandle gpuHandle;
};

/// The shaders that are linked into one program.
class ShaderSet : public Resource {
public:
    ShaderSet() : Resource(ResourceType::None) {}

    [[nodiscard]] bool isReady() const { return gpuHandle.isLive(); }

    Array<SharedPtr<Shader>> shaders;
    GPUHandle gpuHandle;
};

} // namespace Zorvik
