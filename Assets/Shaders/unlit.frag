#version 420
// Emissive, blended and additive surfaces. Link with one texel_*.frag.

uniform vec4 zColor;

layout(location = 0) out vec4 color;

vec4 texel();

void main() {
    color = texel() * zColor;
}
