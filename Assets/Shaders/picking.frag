#version 420
// Writes which object covers the pixel, and how far away it is. Link with one texel_*.frag.

uniform uint zObjectID;
uniform vec3 zCameraPos;

in vec3 worldPosition;

layout(location = 0) out uvec2 hit;

vec4 texel();

void main() {
    texel(); // Discards the holes of a cut-out.
    hit = uvec2(zObjectID, floatBitsToUint(distance(worldPosition, zCameraPos)));
}
