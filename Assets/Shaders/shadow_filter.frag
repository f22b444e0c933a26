#version 420
// Looks a surface up in a shadow map.

vec3 surfacePosition();
vec3 surfaceNormal();

// The surface's place in a map of `size` texels; 0 to 1 on each axis inside it. The point is lifted along its normal
// by the filter's reach, or a slanted surface would shadow itself.
vec3 shadowCoordinates(mat4 worldToShadow, vec2 size) {
    mat4 rows = transpose(worldToShadow);
    vec4 position = vec4(surfacePosition(), 1.0);
    float unitsAcross = dot(rows[3], position) / length(rows[0].xyz - 0.5 * rows[3].xyz);
    position.xyz += surfaceNormal() * (1.5 * unitsAcross / min(size.x, size.y));

    vec4 projected = worldToShadow * position;
    return projected.xyz / projected.w;
}

// 1 in full light, 0 in full shadow. The engine's maps compare the other way round: they give 1 in shadow.
float filterShadow(sampler2DShadow map, vec3 coordinates) {
    vec3 reach = vec3(0.5 / vec2(textureSize(map, 0)), 0.0);
    float shadow = textureLod(map, coordinates + reach * vec3(-1.0, -1.0, 0.0), 0.0) +
                   textureLod(map, coordinates + reach * vec3(1.0, -1.0, 0.0), 0.0) +
                   textureLod(map, coordinates + reach * vec3(-1.0, 1.0, 0.0), 0.0) +
                   textureLod(map, coordinates + reach * vec3(1.0, 1.0, 0.0), 0.0);
    return 1.0 - 0.25 * shadow;
}
