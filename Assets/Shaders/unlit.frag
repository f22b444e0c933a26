#version 420
// Emissive, blended and additive surfaces. Link with one texel_*.frag.

flat in vec4 materialColor;

layout(location = 0) out vec4 color;

vec4 texel();

void main() {
    color = texel() * materialColor;
}
