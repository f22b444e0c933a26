#version 420
// What the light passes share: reading the G-buffer at this pixel, and the lighting model.

layout(binding = 0) uniform sampler2D positionAndIntensity;
layout(binding = 1) uniform sampler2D normalAndPower;
layout(binding = 2) uniform sampler2D albedo;

uniform vec3 zCameraPos;
uniform vec4 zLightColor;
uniform float zBaseLightLevel;

vec4 fetch(sampler2D image) {
    return texelFetch(image, ivec2(gl_FragCoord.xy), 0);
}

vec3 surfacePosition() {
    return fetch(positionAndIntensity).xyz;
}

vec3 surfaceNormal() {
    return fetch(normalAndPower).xyz;
}

vec3 baseLight() {
    return fetch(albedo).rgb * zBaseLightLevel;
}

// Lambert diffuse and Blinn-Phong specular for the light in the unit direction `toLight`.
vec3 reflectedLight(vec3 toLight) {
    vec4 position = fetch(positionAndIntensity);
    vec4 normal = fetch(normalAndPower);
    float diffuse = dot(normal.xyz, toLight);
    if (diffuse <= 0.0)
        return vec3(0.0);

    vec3 halfway = normalize(toLight + normalize(zCameraPos - position.xyz));
    float specular = position.w * pow(max(dot(normal.xyz, halfway), 1e-6), normal.w); // pow(0, 0) is undefined.
    // Exporters give a matt material the power 0, whose highlight would cover everything.
    specular *= clamp(normal.w, 0.0, 1.0);
    return zLightColor.rgb * (fetch(albedo).rgb * diffuse + specular);
}
