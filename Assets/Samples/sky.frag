#version 420
// An evening sky above a sea of haze, for a sphere around the camera.

uniform vec3 zCameraPos;

in vec3 worldPosition;

layout(location = 0) out vec4 color;

const vec3 TO_SUN = vec3(-0.82, -0.4, 0.41);

const vec3 DEPTHS = vec3(0.24, 0.22, 0.45);
const vec3 HAZE = vec3(0.72, 0.46, 0.56);
const vec3 HORIZON = vec3(1.0, 0.68, 0.5);
const vec3 DUSK = vec3(0.56, 0.42, 0.62);
const vec3 ZENITH = vec3(0.14, 0.19, 0.42);
const vec3 GLOW = vec3(0.55, 0.36, 0.08);

void main() {
    vec3 view = normalize(worldPosition - zCameraPos);
    float height = abs(view.z);
    vec3 sky = mix(HORIZON, view.z > 0.0 ? DUSK : HAZE, smoothstep(-0.03, 0.15, height));
    sky = mix(sky, view.z > 0.0 ? ZENITH : DEPTHS, smoothstep(0.05, 0.45, height));

    float sunward = dot(view, normalize(TO_SUN));
    sky += GLOW * smoothstep(-0.4, 1.4, sunward) + smoothstep(0.9985, 0.999, sunward);
    color = vec4(sky, 1.0);
}
