#version 420
// What point and spot lights share. Link with gbuffer.frag.

uniform mat4 zModelXform;
uniform float zLightRange;

// A light's volume is a polyhedron inside its true sphere or cone; the light must have died out before the faces.
const float REACH = 0.97;

vec3 surfacePosition();
vec3 reflectedLight(vec3 toLight);

// Falls off as (1 - (distance / reach)^2)^2: full at the light, and level with zero at its reach.
vec3 localLight() {
    vec3 toLight = zModelXform[3].xyz - surfacePosition();
    float squaredDistance = max(dot(toLight, toLight), 1e-12);
    float reach = REACH * zLightRange;
    float fade = max(1.0 - squaredDistance / (reach * reach), 0.0);
    return reflectedLight(toLight * inversesqrt(squaredDistance)) * (fade * fade);
}
