#version 420
// The first directional light, which brings the base light with it. Link with gbuffer.frag and a visibility().

uniform vec3 zLightDir; // Toward the light.

layout(location = 0) out vec4 color;

vec3 baseLight();
vec3 reflectedLight(vec3 toLight);
float visibility();

void main() {
    color = vec4(baseLight() + reflectedLight(normalize(zLightDir)) * visibility(), 1.0);
}
