#version 420
// texel() of a blended surface. Those write depth, so what can't be seen mustn't be drawn.

layout(binding = 0) uniform sampler2D image;

in vec2 uv;

vec4 texel() {
    vec4 color = texture(image, uv);
    if (color.a == 0.0)
        discard;
    return color;
}
