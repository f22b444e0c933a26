#version 420
// The full-screen triangle, which is already in clip space.

layout(location = 0) in vec3 position;

void main() {
    gl_Position = vec4(position, 1.0);
}
