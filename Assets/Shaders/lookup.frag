#version 420
// Grades the lit image through the camera's colour look-up table.

layout(binding = 0) uniform sampler3D table;
layout(binding = 1) uniform sampler2D litImage;

layout(location = 0) out vec4 color;

void main() {
    vec3 lit = texelFetch(litImage, ivec2(gl_FragCoord.xy), 0).rgb;
    // 0 and 1 go to the centres of the outer texels.
    vec3 size = vec3(textureSize(table, 0));
    color = vec4(texture(table, (lit * (size - 1.0) + 0.5) / size).rgb, 1.0);
}
