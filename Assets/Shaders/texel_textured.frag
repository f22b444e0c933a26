#version 420
// texel() of a textured surface.

layout(binding = 0) uniform sampler2D image;

in vec2 uv;

vec4 texel() {
    return texture(image, uv);
}
