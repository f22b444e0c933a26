#version 420
// The vertex stage of every surface, skinned or not, in every pass.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;
layout(location = 4) in vec4 boneWeights;
layout(location = 5) in ivec4 boneIndices;

layout(std140, binding = 3) uniform Palette {
    mat4 bones[256];
};

uniform mat4 zModelViewProj;
uniform mat4 zModelXform;

// The material passes through this stage, so that the fragment stage has no uniform that changes from draw to draw.
// A software driver copies all of that stage's state whenever one does.
uniform vec4 zColor;
uniform float zSpecInt;
uniform float zSpecPow;

out vec3 worldPosition;
out vec3 worldNormal;
out vec2 uv;
flat out vec4 materialColor;
flat out vec2 specular; // Intensity and power.

const float POINT_SIZE = 6.0;

// A mesh without weights reads (0, 0, 0, 1).
bool isSkinned() {
    return boneWeights.xyz != vec3(0.0) || (boneWeights.w != 0.0 && boneWeights.w != 1.0);
}

// The sum runs in a loop that ends after the first term for a mesh without weights. A software driver runs the whole
// of a branch whenever any vertex of a batch takes it, but leaves a loop as soon as no vertex goes on, so only one
// bone is read instead of four.
mat4 skinMatrix(bool skinned) {
    mat4 skin = mat4(0.0);
    int bone = 0;
    while (true) {
        skin += bones[clamp(boneIndices[bone], 0, 255)] * boneWeights[bone];
        if (!skinned || ++bone == 4)
            break;
    }
    return skin;
}

// The inverse transpose, but for a positive factor. The fragment stage normalises.
mat3 normalMatrix(mat3 m) {
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return dot(m[0], cofactors[0]) < 0.0 ? -cofactors : cofactors;
}

void main() {
    vec4 modelPosition = vec4(position, 1.0);
    vec3 modelNormal = normal;
    bool skinned = isSkinned();
    mat4 skin = skinMatrix(skinned);
    if (skinned) {
        modelPosition = vec4((skin * modelPosition).xyz, 1.0);
        modelNormal = normalMatrix(mat3(skin)) * normal;
    }

    worldPosition = (zModelXform * modelPosition).xyz;
    worldNormal = normalMatrix(mat3(zModelXform)) * modelNormal;
    uv = texCoord;
    materialColor = zColor;
    specular = vec2(zSpecInt, zSpecPow);
    gl_Position = zModelViewProj * modelPosition;
    gl_PointSize = POINT_SIZE;
}
