#version 420
// A spot light. Link with gbuffer.frag, falloff.frag and a visibility().

uniform mat4 zModelXform;
uniform float zLightFalloff;     // The cosine of half the outer angle.
uniform float zLightCoefficient; // Infinite when the inner angle equals the outer one.

layout(location = 0) out vec4 color;

vec3 surfacePosition();
vec3 localLight();
float visibility();

float cone() {
    float inside = dot(normalize(surfacePosition() - zModelXform[3].xyz), zModelXform[1].xyz) - zLightFalloff;
    return inside > 0.0 ? clamp(inside * zLightCoefficient, 0.0, 1.0) : 0.0;
}

void main() {
    color = vec4(localLight() * (cone() * visibility()), 1.0);
}
