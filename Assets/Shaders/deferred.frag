#version 420
// Fills the G-buffer. Link with one texel_*.frag.

in vec3 worldPosition;
in vec3 worldNormal;
flat in vec4 materialColor;
flat in vec2 specular;

layout(location = 0) out vec4 positionAndIntensity;
layout(location = 1) out vec4 normalAndPower;
layout(location = 2) out vec4 albedo;

vec4 texel();

vec3 surfaceNormal() {
    vec3 faceNormal = cross(dFdx(worldPosition), dFdy(worldPosition));
    if (worldNormal == vec3(0.0))
        return normalize(faceNormal);
    return normalize(gl_FrontFacing ? worldNormal : -worldNormal);
}

void main() {
    positionAndIntensity = vec4(worldPosition, specular.x);
    normalAndPower = vec4(surfaceNormal(), specular.y);
    albedo = texel() * materialColor;
}
