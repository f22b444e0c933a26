#version 420
// A point light. Link with gbuffer.frag and falloff.frag.

layout(location = 0) out vec4 color;

vec3 localLight();

void main() {
    color = vec4(localLight(), 1.0);
}
