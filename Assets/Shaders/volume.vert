#version 420
// The sphere of a point light or the cone of a spot light.

layout(location = 0) in vec3 position;

uniform mat4 zModelViewProj;

void main() {
    gl_Position = zModelViewProj * vec4(position, 1.0);
}
