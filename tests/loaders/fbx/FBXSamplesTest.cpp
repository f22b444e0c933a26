/*
 * Loads sample files of several formats through the model pool and compares the result with what
 * Assimp reads from the same file, or with known counts and values. The skin and its animation are
 * checked once against each other in real samples and once in a small Collada document that the
 * helpers here assemble as text. The numbers of that second check can be followed by hand from the
 * text to the bind poses, vertices and keys.
 */
#include "FBXFixture.h"
#include "animation/ModelAnimation.h"
#include "support/AssimpReference.h"

namespace Zorvik::Test {
namespace {

using FBXSamplesTest = FBXFixture;

// The second member of each pair is the factor from the units of Assimp's result to metres, which
// the engine's model is expected to be in.
TEST_F(FBXSamplesTest, GeometryAgreesWithAssimp) {
    // Assimp leaves an FBX file in its own unit.
    const std::pair<const char*, float> samples[] = {
        {"FBX/animation_with_skeleton.fbx", 0.01f},
        {"FBX/box.fbx", 1},
        {"FBX/boxWithCompressedCTypeArray.FBX", 0.01f},
        {"FBX/cubes_nonames.fbx", 0.01f},
        {"FBX/cubes_with_mirroring_and_pivot.fbx", 1},
        {"FBX/embedded_ascii/box_embedded_texture_fragmented.fbx", 1},
        {"FBX/global_settings.fbx", 5},
        {"FBX/huesitos.fbx", 0.01f},
        {"FBX/maxPbrMaterial_metalRough.fbx", 1},
        {"FBX/spider.fbx", 0.01f},
        {"Collada/COLLADA.dae", 1},
        {"Collada/ConcavePolygon.dae", 1},
        {"Collada/cube_UTF8BOM.dae", 1},
        {"Collada/duck.dae", 1},
        {"Collada/teapot_instancenodes.DAE", 1},
        {"DXF/issue_2229.dxf", 1},
        {"DXF/lineTest.dxf", 1},
        {"DXF/wuson.dxf", 1},
    };
    for (const auto& [name, metresPerUnit] : samples) {
        SCOPED_TRACE(name);
        const SharedPtr<Model> model = pool->getModel(sampleModelPath(name));
        ASSERT_TRUE(model);
        GeometrySummary reference = summarizeWithAssimp(sampleModelPath(name));
        // An area grows with the square of the unit and the bounds linearly: a factor of 5 makes
        // the area 25 times as large and the box 5 times as long.
        reference.area *= metresPerUnit * metresPerUnit;
        reference.bounds = AABox(reference.bounds.min * metresPerUnit, reference.bounds.max * metresPerUnit);
        expectSameGeometry(summarize(*model), reference);
        // Each vertex needs its own normal, also where a file brings none for it.
        for (const SharedPtr<Surface>& surface : model->surfaces)
            EXPECT_EQ(surface->mesh->normals.count(), surface->mesh->positions.count());
    }
}

// The three files in the loop must yield no model, while a float out of range must not stop a file
// from loading. A file without geometry still gives a model, only one without surfaces.
TEST_F(FBXSamplesTest, OddSamples) {
    for (const char* name :
         {"FBX/transparentTest.fbx", "Collada/cube_UTF16LE.dae", "Collada/library_animation_clips.dae"})
        EXPECT_FALSE(pool->getModel(sampleModelPath(name))) << name;
    EXPECT_TRUE(pool->getModel(sampleModelPath("FBX/cubes_with_outofrange_float.fbx")));
    EXPECT_TRUE(pool->getModel(sampleModelPath("Collada/cameras.dae"))->surfaces.isEmpty());

    // The pointer shares ownership of the material, so it can be read after the temporary handle
    // on the model is gone.
    const SharedPtr<Material> matt = pool->getModel(sampleModelPath("Collada/duck.dae"))->surfaces[0]->material;
    EXPECT_EQ(matt->textures.count(), 1u);
    EXPECT_EQ(matt->specularIntensity, 0.0f);
}

/// The bind poses come from the skin and the keys from the curves, so each checks the other.
TEST_F(FBXSamplesTest, BonesAreAsLongInTheAnimationAsInTheBindPose) {
    // Only the first entry names std::tuple: the list takes its type from it, and the braces that
    // follow convert to that type.
    for (const auto& [name, boneCount, frameCount] :
         {std::tuple{"FBX/huesitos.fbx", 11u, 47u}, {"FBX/animation_with_skeleton.fbx", 16u, 26u}}) {
        SCOPED_TRACE(name);
        const SharedPtr<Model> model = pool->getModel(sampleModelPath(name));
        ASSERT_EQ(model->bindPoses.count(), boneCount);
        auto& animation = dynamic_cast<ModelAnimation&>(*model->animations.valueAt(0));
        ASSERT_EQ(animation.get_totalframes(), frameCount);
        // The entries are keyed by bone index, so a bone that has none in frame 0 is not compared.
        for (const auto& [bone, key] : animation.getFrame(0)->transforms) {
            const zBindPose& pose = model->bindPoses[bone];
            // A top bone has no parent to measure a length from.
            if (pose.parent == zBindPose::NO_PARENT)
                continue;
            // The key is relative to the parent, so putting it under the parent's bind pose must
            // lead to the bone's own bind position. Only positions are compared, because frame 0
            // may turn the bone about its origin without changing its length.
            const Transform& parent = model->bindPoses[pose.parent].transform;
            EXPECT_VEC3_NEAR((parent * key).get_position(), pose.transform.get_position(), 1e-3f) << pose.name;
        }
    }
}

// `count` is the number of elements and `stride` the values in each. With 4 and 3 the array is
// declared with 12 values and the accessor with 4 elements.
std::string source(const std::string& id, const std::string& values, int count, int stride, const std::string& params,
                   const std::string& kind = "float") {
    return concat("<source id='", id, "'><", kind, "_array id='", id, "-a' count='", count * stride, "'>", values, "</",
                  kind, "_array><technique_common><accessor source='#", id, "-a' count='", count, "' stride='", stride,
                  "'>", params, "</accessor></technique_common></source>")
        .c_str();
}

/// In half metres with Y up: a quad whose top edge is on the joint Knee, which turns by 90 degrees in 0.7 s.
std::string skinnedCollada(const std::string& bindShape = {}) {
    // The inverse bind matrices put Hip at the origin and Knee at (0, 2, 0). The list in v holds
    // pairs of joint and weight index, so points 0 and 1 follow Hip, points 2 and 3 follow Knee,
    // and all share the single weight 1. `bindShape` has to come before the sources in the skin
    // element.
    const std::string number = "<param name='X' type='float'/>";
    return "<COLLADA version='1.4.1'><asset><unit meter='0.5'/><up_axis>Y_UP</up_axis></asset>"
           "<library_geometries><geometry id='quad'><mesh>" +
           source("p", "0 0 0 2 0 0 2 4 0 0 4 0", 4, 3,
                  number + "<param name='Y' type='float'/><param name='Z' type='float'/>") +
           "<vertices id='v'><input semantic='POSITION' source='#p'/></vertices>"
           "<triangles count='2'><input semantic='VERTEX' source='#v' offset='0'/><p>0 1 2 0 2 3</p></triangles>"
           "</mesh></geometry></library_geometries><library_controllers><controller id='skin'><skin source='#quad'>" +
           bindShape + source("j", "Hip Knee", 2, 1, "<param name='JOINT' type='name'/>", "Name") +
           source("m", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 -2 0 0 1 0 0 0 0 1", 2, 16,
                  "<param name='TRANSFORM' type='float4x4'/>") +
           source("w", "1", 1, 1, number) +
           "<joints><input semantic='JOINT' source='#j'/><input semantic='INV_BIND_MATRIX' source='#m'/></joints>"
           "<vertex_weights count='4'><input semantic='JOINT' source='#j' offset='0'/>"
           "<input semantic='WEIGHT' source='#w' offset='1'/><vcount>1 1 1 1</vcount><v>0 0 0 0 1 0 1 0</v>"
           "</vertex_weights></skin></controller></library_controllers><library_animations><animation name='Kick'>" +
           source("t", "0 0.7", 2, 1, number) + source("a", "0 90", 2, 1, number) +
           "<sampler id='s'><input semantic='INPUT' source='#t'/><input semantic='OUTPUT' source='#a'/></sampler>"
           "<channel source='#s' target='Knee/turn.ANGLE'/></animation></library_animations>"
           "<library_visual_scenes><visual_scene id='scene'><node id='Hip' sid='Hip' name='Hip'>"
           "<node id='Between' name='Between'><node id='Knee' sid='Knee' name='Knee'><translate>0 2 0</translate>"
           "<rotate sid='turn'>1 0 0 0</rotate><node id='Toe' name='Toe'><translate>0 2 0</translate></node></node>"
           "</node></node><node id='Body' name='Body'><instance_controller url='#skin'/></node><node name='Plain'/>"
           "</visual_scene></library_visual_scenes><scene><instance_visual_scene url='#scene'/></scene></COLLADA>";
}

TEST_F(FBXSamplesTest, ColladaSkinAndAnimation) {
    const SharedPtr<Model> model = pool->getModel(write("a.dae", skinnedCollada()));
    // The last log line is read only if the load failed, and then gives the reason.
    ASSERT_TRUE(model) << log.lines().back();
    std::vector<std::string> bones;
    for (const zBindPose& pose : model->bindPoses)
        bones.push_back(pose.name.c_str());
    // Between and Toe are no joints of the skin, yet count as bones: one lies between two joints,
    // the other below one. Body and Plain do not. The indices used below rest on this order.
    ASSERT_THAT(bones, ElementsAre("Hip", "Between", "Knee", "Toe"));
    // Toe lies 2 + 2 = 4 units up in the file. Half metres make that 2, and the turn from Y up to
    // Z up puts it on Z.
    EXPECT_TRANSFORM_NEAR(model->bindPoses[3].transform,
                          Transform({Vector3::UNIT_X, PI / 2}, {0, 0, 2}, {0.5, 0.5, 0.5}));

    const Mesh& mesh = *model->surfaces[0]->mesh;
    ASSERT_EQ(mesh.positions.count(), 4u);
    // The file's point (2, 4, 0) is (1, 2, 0) in metres, and its Y becomes Z.
    EXPECT_VEC3_NEAR(mesh.positions[2], Vector3(1, 0, 2));
    // Each vertex has four slots for bones, so 4 * 1 is the first slot of vertex 1.
    EXPECT_EQ(mesh.boneIndices[4 * 1], 0u);
    // Knee is joint 1 in the skin but bone 2 in the model, since Between takes index 1.
    EXPECT_EQ(mesh.boneIndices[4 * 2], 2u);
    EXPECT_EQ(model->surfaces[0]->material->get_type(), MT_SKIN);
    EXPECT_EQ(model->surfaces[0]->material->get_mode(), DM_NORMAL);

    // As a float, 0.7 is a little less than 21 frames.
    auto& kick = dynamic_cast<ModelAnimation&>(**model->animations.get("Kick"));
    // Frames 0 to 21 make 22, so the last one must not be lost to rounding.
    ASSERT_EQ(kick.get_totalframes(), 22u);
    // Frame 7 of 21 is a third of the way from 0 to 90 degrees, so 30. The offset is relative to
    // the parent and stays in the file's units and axes.
    EXPECT_TRANSFORM_NEAR(*kick.getFrame(7)->find(2), Transform({Vector3::UNIT_X, PI / 6}, {0, 2, 0}));
    // No channel targets Hip, so the frame holds no entry for bone 0.
    EXPECT_FALSE(kick.getFrame(7)->find(0));

    // The mesh was a unit higher when it was bound, so the joints lie that much lower in it.
    const std::string raised = "<bind_shape_matrix>1 0 0 0 0 1 0 1 0 0 1 0 0 0 0 1</bind_shape_matrix>";
    // Knee was bound 2 units up and the mesh was raised by 1, which leaves 1 unit in the mesh's
    // own space, or 0.5 m.
    const SharedPtr<Model> shifted = pool->getModel(write("b.dae", skinnedCollada(raised)));
    EXPECT_VEC3_NEAR(shifted->bindPoses[2].transform.get_position(), Vector3(0.0, 0.0, 0.5));
}

} // namespace
} // namespace Zorvik::Test
