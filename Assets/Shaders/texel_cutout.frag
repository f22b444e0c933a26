#version 420
// texel() of a surface with holes. Shadow passes run the surface's own program, so its shadow has them too.

layout(binding = 0) uniform sampler2D image;

in vec2 uv;

vec4 texel() {
    vec4 color = texture(image, uv);
    if (color.a < 0.5)
        discard;
    return color;
}
