/*
 * Loads a small model through the pool, from a wrapper file that names a material library, a mesh
 * file and animations, and checks both what is built and how bad input is refused. The texts are
 * strings in `files`: a test edits them, then `load` writes them to the directory and asks the
 * pool for the model. The pool lives as long as the test, so what is still held from an earlier
 * load is handed out again, while a refused model is read anew. The expectSample helpers state
 * what the unedited skeleton and animation must become.
 */
#include "loaders/md5/MD5Loader.h"

#include "animation/ModelAnimation.h"
#include "render/Model.h"
#include "support/AssimpReference.h"
#include "support/MD5Files.h"
#include "support/MathMatchers.h"
#include "support/PoolFixture.h"

#include <sstream>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Pointers to members, so that a case can name the file it changes before there is an MD5Files to
// change.
constexpr auto WRAPPER = &MD5Files::wrapper;
constexpr auto LIBRARY = &MD5Files::library;
constexpr auto MESH = &MD5Files::mesh;
constexpr auto ANIMATION = &MD5Files::animation;

// A text that isn't found fails the test, or a case with a stale `from` would load the files
// unchanged. The search goes on behind the replacement, so `to` may contain `from`: when "\n" at 5
// becomes "\r\n", the next search starts at 7 and doesn't meet the same "\n" again.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    EXPECT_NE(text.find(from), text.npos) << from;
    for (size_t at = 0; (at = text.find(from, at)) != text.npos; at += to.size())
        text.replace(at, from.size(), to);
}

/// One change to the sample files, and the end of the warning that it must bring.
struct Damage {
    // `from` is replaced wherever it occurs in this file, not just once. `reason` is what follows
    // the prefix that expectRefused adds.
    std::string MD5Files::*file;
    std::string from, to, reason;
};

class MD5LoaderTest : public PoolFixture {
protected:
    SharedPtr<Model> load() {
        log.clear();
        files.write(directory);
        return pool->getModel(MD5Files::WRAPPER_PATH);
    }

    // Starts from fresh sample files, so that damage doesn't add up over the cases. Exactly one
    // warning must come, and no errors but those given.
    void expectRefused(const Damage& damage, const LogCapture::Lines& errors = {}) {
        SCOPED_TRACE(damage.from + " -> " + damage.to);
        files = MD5Files();
        replaceAll(files.*damage.file, damage.from, damage.to);
        EXPECT_FALSE(load());
        EXPECT_THAT(log.warnings(), ElementsAre("Failed parsing main header: " + damage.reason));
        EXPECT_EQ(log.errors(), errors);
    }

    static void expectSampleSkeleton(const Model& model) {
        ASSERT_EQ(model.bindPoses.count(), 2u);
        EXPECT_EQ(model.bindPoses[0].name, "root");
        EXPECT_EQ(model.bindPoses[0].parent, zBindPose::NO_PARENT);
        // The file gives x, y and z, and w is taken as the negative root of what they leave of 1.
        // For 0, 0, 0 that is -1, which is the same rotation as the identity.
        EXPECT_VEC4_NEAR(model.bindPoses[0].transform.get_quaternion(), {0, 0, 0, -1});
        EXPECT_EQ(model.bindPoses[1].name, "arm");
        EXPECT_EQ(model.bindPoses[1].parent, 0u);
        EXPECT_TRANSFORM_NEAR(model.bindPoses[1].transform, {Quaternion(Vector3::UNIT_Z, PI / 2), {1, 0, 0}});
    }

    static void expectSampleAnimation(const Model& model) {
        ASSERT_TRUE(model.animations.contains("anims/walk"));
        auto& walk = static_cast<ModelAnimation&>(**model.animations.get("anims/walk"));
        ASSERT_EQ(walk.get_totalframes(), 2u);
        // The sample's frameRate of 25.9 is cut to 25, and 1 / 25 is 0.04; uncut, it would give
        // about 0.0386. Two frames then make 0.08.
        EXPECT_FLOAT_EQ(walk.timestep, 0.04f);
        EXPECT_FLOAT_EQ(walk.totaltime, 0.08f);

        const ModelKeyFrame& first = *walk.getFrame(0);
        const ModelKeyFrame& second = *walk.getFrame(1);
        EXPECT_TRANSFORM_NEAR(*first.find(0), {Quaternion(), {10, 8, 30}});
        // Here y is 0.6, so w is -sqrt(1 - 0.36) = -0.8.
        EXPECT_TRANSFORM_NEAR(*first.find(1), {Quaternion(0.0f, 0.6f, 0.0f, -0.8f), {1, 0, 0}});
        EXPECT_TRANSFORM_NEAR(*second.find(0), {Quaternion(), {11, 8, 31}});
        // Too long for a unit quaternion, so w is 0.
        EXPECT_TRANSFORM_NEAR(*second.find(1), {Quaternion(0.8f, 0.6f, 0.1f, 0.0f), {1, 0, 0}});
        EXPECT_VEC3_NEAR(first.bounds.min, {-1, -2, -3});
        EXPECT_VEC3_NEAR(first.bounds.size, {2, 4, 6});
        EXPECT_VEC3_NEAR(second.bounds.max, {4, 5, 6});
    }

    // Holds the sample files until a test edits them. Edits reach the disk only with the next
    // load.
    MD5Files files;
};

// Each level that passes a failure on puts its prefix before it, so a failure inside a block
// carries the prefix twice and one in the file's header once.
const std::string IN_FILE = "Failed to read file: ";
const std::string IN_BLOCK = IN_FILE + IN_FILE;

TEST_F(MD5LoaderTest, BuildsTheSkeletonMeshesAndAnimations) {
    const auto model = load();
    ASSERT_TRUE(model);
    EXPECT_THAT(log.lines(), IsEmpty());
    expectSampleSkeleton(*model);
    expectSampleAnimation(*model);
    EXPECT_EQ(pool->getAnimation("models/hero.md5:anims/walk")->get_name(), "anims/walk");

    ASSERT_EQ(model->getSurfaceCount(), 2u);
    const Surface& skin = *model->surfaces[0];
    EXPECT_EQ(skin.name, "skin");
    EXPECT_EQ(skin.material->get_type(), MT_SKIN);
    EXPECT_EQ(skin.indexCount, 6u);
    // The index of the last vertex, not a count: the mesh has four.
    EXPECT_EQ(skin.lastVertex, 3u);
    EXPECT_EQ(model->surfaces[1]->name, "Tail");
    // A surface without a material is neither refused nor warned about, as the empty log above
    // shows.
    EXPECT_FALSE(model->surfaces[1]->material);

    const Mesh& mesh = *skin.mesh;
    EXPECT_EQ(pool->get("models/hero.md5:mesh-skin"), skin.mesh);
    // Each triangle's corners are taken in reverse: "tri 1 0 2 3" in the file becomes 3, 2, 0.
    EXPECT_THAT(mesh.indices, ElementsAre(2, 1, 0, 3, 2, 0));
    EXPECT_VEC3_NEAR(mesh.positions[1], {0, 2, 0});
    EXPECT_VEC3_NEAR(mesh.positions[2], {2, 2, 0});
    EXPECT_VEC3_NEAR(mesh.normals[3], {0, 0, 1});
    EXPECT_VEC2_NEAR(mesh.texCoords[1], {0, 1});
    EXPECT_VEC4_NEAR(mesh.boneWeights[2], {0.5f, 0.5f, 0.0f, 0.0f});
    EXPECT_THAT(mesh.boneIndices, ElementsAre(0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0));
}

TEST_F(MD5LoaderTest, KeepsFourWeightsAndTheFirstTrianglesNormal) {
    // Keeps the header and the joints and replaces both meshes with one. The new block stops right
    // after its last weight, without a closing brace, and must load all the same.
    files.mesh.erase(files.mesh.find("mesh {"));
    replaceAll(files.mesh, "numMeshes 2", "numMeshes 1");
    files.mesh += R"(mesh {
shader "skin"
numverts 5
vert 0 ( 1 1 ) 0 0
vert 1 ( 1 1 ) 0 1
vert 2 ( 1 1 ) 1 1
vert 3 ( 1 1 ) 0 5
vert 4 ( 1 1 ) 2 1
numtris 3
tri 0 4 4 1
tri 1 0 1 2
tri 2 0 3 1
numweights 5
weight 0 0 0.1 ( 10 0 0 )
weight 1 0 0.2 ( 0 10 0 )
weight 2 0 0.3 ( 0 0 0 )
weight 3 0 0.15 ( 0 0 0 )
weight 4 0 0.25 ( -4 -8 4 ))";
    const auto model = load();
    ASSERT_TRUE(model);
    const Mesh& mesh = *model->surfaces[0]->mesh;
    // All five weights count for the position: (1, 0, 0) + (0, 2, 0) + 0 + 0 + 0.25 * (-4, -8, 4)
    // = (0, 0, 1). With only the first four it would be (1, 2, 0).
    EXPECT_VEC3_NEAR(mesh.positions[3], {0, 0, 1});
    // The first four are kept in the file's order, not the largest four: 0.25 is dropped although
    // 0.1 stays. They aren't scaled up either, and add up to 0.75.
    EXPECT_VEC4_NEAR(mesh.boneWeights[3], {0.1f, 0.2f, 0.3f, 0.15f});
    // Triangle 0 names vertex 4 twice, so it has no area and is left out.
    EXPECT_THAT(mesh.indices, ElementsAre(2, 1, 0, 1, 3, 0));
    // Vertex 1 is in both remaining triangles and keeps the normal of the first, without
    // averaging. The normals follow the reversed corners: in the file's order this one would point
    // along +z.
    EXPECT_VEC3_NEAR(mesh.normals[1], {0, 0, -1});
    EXPECT_VEC3_NEAR(mesh.normals[3], {0, -1, 0});
    // Only a triangle without area uses this one.
    EXPECT_VEC3_NEAR(mesh.normals[4], {0, 0, 0});
    // The file gives this vertex 1, 1, but one that no remaining triangle uses is left at zero.
    EXPECT_VEC2_NEAR(mesh.texCoords[4], {0, 0});
}

TEST_F(MD5LoaderTest, TakesAnyLineEndingBlankLinesAndIndentation) {
    // 511 characters, the longest line that is taken; the test of refusals below shows that 512
    // slashes are too many.
    const std::string longestLine = "//" + std::string(509, '-');
    for (const std::string& lineEnd : {std::string("\r\n"), {"\n\n \r\n"}, {"\n\t\t"}, {"\n" + longestLine + "\n"}}) {
        SCOPED_TRACE(testing::PrintToString(lineEnd));
        files = MD5Files();
        // The line end goes in everywhere, so blank lines and comments also turn up inside the
        // blocks.
        for (const auto file : {WRAPPER, LIBRARY, MESH, ANIMATION})
            replaceAll(files.*file, "\n", lineEnd);
        const auto model = load();
        ASSERT_TRUE(model);
        expectSampleSkeleton(*model);
        expectSampleAnimation(*model);
        EXPECT_EQ(summarize(*model).triangleCount, 3u);
        EXPECT_TRUE(model->surfaces[0]->material);
    }
}

TEST_F(MD5LoaderTest, ReportsWhyAModelIsRefused) {
    const std::string badMeshHeader = IN_FILE + "Invalid MD5 mesh file specific parameters";
    const std::string badAnimHeader = IN_FILE + "Invalid MD5 anim file specific parameters";
    // A count that promises more than the file holds is refused, such as a third joint, mesh or
    // frame where there are two. frameRate is cut to a whole number first, so 0.5 becomes 0 and
    // would give no time step.
    const Damage cases[] = {
        {WRAPPER, "mesh hero", "model hero", "No Error"},
        {WRAPPER, "mesh hero", "Mesh hero", "MD5MainCR: couldn't open .md5mesh file:models/"},
        {WRAPPER, "mtllib", "//", IN_FILE + "Couldn't open material file:models/"},
        {WRAPPER, "walk", "run", "MD5MainCR: couldn't open .md5anim file:models/anims/run.md5anim"},
        {WRAPPER, "md5anim\n", "md5anim\n// end", "MD5MainCR: failed to parse .md5 file"},
        {WRAPPER, "// The hero", std::string(512, '/'),
         "MD5StreamReader: Error while reading line. Make sure lines do not exceed 512 characters."},

        {LIBRARY, "mtl", "material", IN_BLOCK + "No Error"},
        {LIBRARY, ".zmat\n", ".zmat\n// end", IN_BLOCK + "No MD5 material data specified"},

        {MESH, "export hero", "export new hero", IN_FILE + "No Error"},
        {MESH, "MD5Version 10", "MD5Version 11", IN_FILE + "Invalid MD5 file version"},
        {MESH, "num", "x", IN_FILE + "No MD5 mesh file specific parameters specified"},
        {MESH, "numJoints 2", "numJoints 0", badMeshHeader},
        {MESH, "numJoints 2", "numJoints -1", badMeshHeader},
        {MESH, "numMeshes 2", "numMeshes 5000", badMeshHeader},
        {MESH, "numJoints 2", "numJoints 3", IN_BLOCK + "No MD5 joint data specified"},
        {MESH, "joints {", "bones {", IN_BLOCK + "No MD5 joint data specified"},
        {MESH, "numMeshes 2", "numMeshes 3", IN_BLOCK + "No MD5 mesh data specified"},
        {MESH, "numverts 3", "numverts 0", IN_BLOCK + "No MD5 mesh data specified"},
        {MESH, "shader", "material", IN_BLOCK + "Invalid MD5 mesh name specified"},
        {MESH, "numverts 4", "numverts 5", IN_BLOCK + "Invalid MD5 vert specified"},
        {MESH, "numverts 4", "numverts -1", IN_BLOCK + "Invalid MD5 vert specified"},
        {MESH, "numtris 2", "numtris 3", IN_BLOCK + "Invalid MD5 tri specified"},
        {MESH, "numweights 4", "numweights 2000000000", IN_BLOCK + "Invalid MD5 weight specified"},

        {ANIMATION, "MD5Version 10", "", IN_FILE + "Invalid MD5 file version"},
        {ANIMATION, "Components 4", "Components 0", badAnimHeader},
        {ANIMATION, "numFrames 2", "numFrames -1", badAnimHeader},
        {ANIMATION, "numJoints 2", "numJoints 5000", badAnimHeader},
        {ANIMATION, "numFrames 2\nnumJoints 2", "numFrames 300\nnumJoints 300", badAnimHeader},
        {ANIMATION, "frameRate 25.9", "frameRate 0.5", badAnimHeader},
        {ANIMATION, "bounds", "boxes", IN_BLOCK + "No Error"},
        {ANIMATION, "numFrames 2", "numFrames 3", IN_BLOCK + "No MD5 anim file specific parameters specified"},
    };
    for (const Damage& damage : cases)
        expectRefused(damage);

    // Apart from the table because the pool logs an error of its own when it can't open the
    // material.
    expectRefused({LIBRARY, "skin.zmat", "no.zmat", IN_BLOCK + "No Error"},
                  {"ResourcePool: couldn't open file:models/no.zmat"});
}

TEST_F(MD5LoaderTest, RefusesIndicesOutOfRange) {
    const std::string badParent = IN_BLOCK + "Invalid MD5 joint parent specified";
    const std::string missingEntries = IN_BLOCK + "Missing MD5 hierarchy or base frame entries";
    // Most of these go just past the end. A joint's parent must come before it, so the arm, joint
    // 1, can't name 1. The root's flags 5 ask for two components, x and z: from 2 they are 2 and
    // 3, the last of four, but from 3 the second would be 4. Vertices, weights and joints are
    // counted from 0 in the same way.
    const Damage cases[] = {
        {MESH, "\"arm\"\t0", "\"arm\"\t1", badParent},
        {MESH, ") 2 2", ") 2 3", IN_BLOCK + "Invalid MD5 vert specified"},
        {MESH, ") 2 2", ") -1 2", IN_BLOCK + "Invalid MD5 vert specified"},
        {MESH, "tri 1 0 2 3", "tri 1 0 4 3", IN_BLOCK + "Invalid MD5 tri specified"},
        {MESH, "weight 3 1", "weight 3 2", IN_BLOCK + "Invalid MD5 weight specified"},
        {ANIMATION, "\"root\"\t-1", "\"root\"\t1", badParent},
        {ANIMATION, "\"arm\"", "//", missingEntries},
        {ANIMATION, "( 7 8 9 )", "//", missingEntries},
        {ANIMATION, "baseframe", "//", missingEntries},
        {ANIMATION, "-1 5 2", "-1 5 3", IN_BLOCK + "Missing MD5 frame components"},
        {ANIMATION, "-1 5 2", "-1 5 -1", IN_BLOCK + "Missing MD5 frame components"},
        {ANIMATION, "11 31", "11", IN_BLOCK + "Missing MD5 frame components"},
    };
    for (const Damage& damage : cases)
        expectRefused(damage, {"Array index out of range!"});
}

TEST_F(MD5LoaderTest, ReusesWhatThePoolStillHas) {
    // Only the animation is held on to; the model that it came with is released at the end of this
    // line.
    const SharedPtr<Animation> walk = *load()->animations.get("anims/walk");
    // What is left of the file couldn't be parsed, so the model loads only if the pool hands out
    // the animation that is still held.
    files.animation.erase(files.animation.find("hierarchy"));
    const auto model = load();
    ASSERT_TRUE(model);
    EXPECT_EQ(*model->animations.get("anims/walk"), walk);

    // Copies the wrapper's text before it is cleared, for the direct load at the end.
    std::istringstream stream(files.wrapper);
    files.wrapper.clear();
    // An empty wrapper names no mesh, so this succeeds only because the pool still has the whole
    // model.
    EXPECT_EQ(load()->surfaces[0]->mesh, model->surfaces[0]->mesh);
    EXPECT_TRUE(log.isEmpty());

    // Going straight to the loader skips the pool's lookup, so the text is parsed again. The name
    // clash brings one warning and doesn't make the load fail.
    EXPECT_TRUE(MD5Loader(pool.get()).load(stream, MD5Files::WRAPPER_PATH));
    EXPECT_THAT(log.warnings(), ElementsAre(testing::StartsWith("Resource already registered")));
}

TEST_F(MD5LoaderTest, ReadsAFileNamedByManySpellingsOnce) {
    // Both lines lead to the file that the sample already names, once through a "." and once
    // through capitals and a backslash. The model lists each spelling under its own name, but all
    // three share one animation.
    files.wrapper += "anim anims/./walk.md5anim\nanim ANIMS\\walk.md5anim\n";
    const auto model = load();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->animations.count(), 3u);
    const SharedPtr<Animation> walk = *model->animations.get("anims/walk");
    EXPECT_EQ(*model->animations.get("anims/./walk"), walk);
    EXPECT_EQ(*model->animations.get("ANIMS\\walk"), walk);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(MD5LoaderTest, AgreesWithAssimpOnAFileFromAnotherTool) {
    files.mesh = readFile(sampleModelPath("MD5/SimpleCube.md5mesh"));
    // Capitals and a backslash must still find the files that were written in lower case.
    files.wrapper = "mesh HERO.MD5MESH\nmtllib .\\hero.mtl";
    const auto model = load();
    ASSERT_TRUE(model);
    expectSameGeometry(summarize(*model), summarizeWithAssimp(directory.path(MD5Files::MESH_PATH)));

    // From the middle of a convex shape such as a cube, the way to a corner leads outwards through
    // each face that meets there. A normal that is flipped or zero therefore gives no positive
    // product, which also checks that reversing the corners suits this file.
    const Mesh& mesh = *model->surfaces[0]->mesh;
    const Vector3 center = AABox::around(mesh.positions).getCenter();
    for (const uint32_t vertex : mesh.indices)
        EXPECT_GT(mesh.normals[vertex].dot(mesh.positions[vertex] - center), 0.0f) << "Normals point outwards";
}

} // namespace
} // namespace Zorvik::Test
