#version 420
// visibility() of a spot light. Link with shadow_filter.frag.

layout(binding = 3) uniform sampler2DShadow shadowMap;

uniform mat4 zWorldToShadow0;

vec3 shadowCoordinates(mat4 worldToShadow, vec2 size);
float filterShadow(sampler2DShadow map, vec3 coordinates);

float visibility() {
    return filterShadow(shadowMap, shadowCoordinates(zWorldToShadow0, vec2(textureSize(shadowMap, 0))));
}
