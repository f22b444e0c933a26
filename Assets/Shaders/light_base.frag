#version 420
// The first pass of a scene without a directional light. Link with gbuffer.frag.

layout(location = 0) out vec4 color;

vec3 baseLight();

void main() {
    color = vec4(baseLight(), 1.0);
}
