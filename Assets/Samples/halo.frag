#version 420
// Makes a sphere look like a glow: bright in the middle, and gone at the rim.

uniform vec3 zCameraPos;
uniform vec4 zColor;

in vec3 worldPosition;
in vec3 worldNormal;

layout(location = 0) out vec4 color;

void main() {
    float facing = max(dot(normalize(worldNormal), normalize(zCameraPos - worldPosition)), 0.0);
    float fromMiddle = sqrt(max(1.0 - facing * facing, 0.0));
    float glow = (1.0 - fromMiddle) * (1.0 - fromMiddle);
    color = vec4(zColor.rgb * glow * 1.3 + smoothstep(0.62, 0.75, glow), 1.0);
}
