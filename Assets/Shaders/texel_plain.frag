#version 420
// texel() of a surface without a texture.

vec4 texel() {
    return vec4(1.0);
}
