#version 420
// visibility() of a directional light, from the finest cascade that holds the surface. Link with shadow_filter.frag.

layout(binding = 3) uniform sampler2DShadow cascade0;
layout(binding = 4) uniform sampler2DShadow cascade1;
layout(binding = 5) uniform sampler2DShadow cascade2;

uniform mat4 zWorldToShadow0;
uniform mat4 zWorldToShadow1;
uniform mat4 zWorldToShadow2;

vec3 shadowCoordinates(mat4 worldToShadow, vec2 size);
float filterShadow(sampler2DShadow map, vec3 coordinates);

bool isInside(vec3 coordinates) {
    return coordinates == clamp(coordinates, 0.0, 1.0);
}

float visibility() {
    vec2 size = vec2(textureSize(cascade0, 0));

    vec3 coordinates = shadowCoordinates(zWorldToShadow0, size);
    if (isInside(coordinates))
        return filterShadow(cascade0, coordinates);

    coordinates = shadowCoordinates(zWorldToShadow1, size);
    if (isInside(coordinates))
        return filterShadow(cascade1, coordinates);

    coordinates = shadowCoordinates(zWorldToShadow2, size);
    return isInside(coordinates) ? filterShadow(cascade2, coordinates) : 1.0;
}
