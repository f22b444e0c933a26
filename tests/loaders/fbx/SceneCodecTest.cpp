/*
 * Checks that a scene turned into bytes by encodeScene is rebuilt by decodeScene, and that bytes
 * which don't make a whole, consistent scene are refused with ImportError. The tests start from
 * one assorted FBX file, read into a scene and encoded. The first decodes the bytes untouched and
 * compares; the others cut, lengthen or alter the bytes, or spoil the scene before it is encoded.
 * What is decoded goes into a new scene built with the same file size.
 */
#include "loaders/fbx/assimp/SceneCodec.h"
#include "FBXFixture.h"
#include "loaders/fbx/file/FBXImport.h"
#include "loaders/fbx/file/FBXRecord.h"
#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace Zorvik::Test {
namespace {

using SceneCodecTest = FBXFixture;

/// Something of everything, read by the engine's own FBX reader, which finishes it in a Z-up frame in metres.
std::unique_ptr<ImportedScene> assortedScene(const std::string& file) {
    auto scene = std::make_unique<ImportedScene>(file.size());
    importFBX(parseBinaryFBX(file).root, *scene);
    return scene;
}

TEST_F(SceneCodecTest, SceneComesBackAsItWasSent) {
    const std::string file = assortedFBXFile().binary();
    const std::unique_ptr<ImportedScene> sent = assortedScene(file);
    const std::string bytes = encodeScene(*sent, {});
    ImportedScene received(file.size());
    decodeScene(bytes, received);

    // The loop below indexes both scenes with one counter, so a difference in size must end the
    // test here.
    ASSERT_EQ(received.nodes.size(), sent->nodes.size());
    ASSERT_EQ(received.meshes.size(), sent->meshes.size());
    EXPECT_TRUE(std::ranges::any_of(received.meshes, [](const ImportedMesh& mesh) { return mesh.skin.has_value(); }));
    EXPECT_EQ(received.cameras.size(), 1u);
    EXPECT_EQ(received.lights.size(), 1u);
    ASSERT_EQ(received.stacks.size(), 1u);
    // Everything that goes is encoded, so what comes back encodes alike.
    EXPECT_EQ(encodeScene(received, {}), bytes);
    for (size_t i = 0; i < sent->nodes.size(); ++i) {
        EXPECT_EQ(received.nodes[i].name, sent->nodes[i].name);
        EXPECT_EQ(received.nodes[i].children.size(), sent->nodes[i].children.size());
        EXPECT_VEC3_NEAR(toVector3(received.nodes[i].global.origin), toVector3(sent->nodes[i].global.origin), 1e-6f);
    }
}

TEST_F(SceneCodecTest, DamagedSceneIsRefused) {
    const std::string file = assortedFBXFile().binary();
    const std::string bytes = encodeScene(*assortedScene(file), {});
    const auto decode = [&](std::string_view damaged) {
        ImportedScene scene(file.size());
        decodeScene(damaged, scene);
    };
    // Tries each shorter length, from no bytes at all to all but the last one.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_THROW(decode(std::string_view(bytes).substr(0, size)), ImportError) << "cut to " << size;
    EXPECT_THROW(decode(bytes + '\0'), ImportError);
    // What decodes must be whole, which is for the sanitizers to see; the rest is refused.
    for (const char value : {'\x00', '\x01', '\x7F', '\xFF'})
        for (size_t at = 0; at < bytes.size(); ++at) {
            // Starts again from the good bytes, so that at most one byte differs. It may already
            // have had this value, or the new value may be just as valid, so an exception is
            // allowed here but not demanded.
            std::string damaged = bytes;
            damaged[at] = value;
            try {
                decode(damaged);
            } catch (const ImportError&) {
            }
        }
}

TEST_F(SceneCodecTest, NodeWhoseKindDisagreesWithWhatItShowsIsRefused) {
    const std::string file = assortedFBXFile().binary();
    // Spoils the first node of this kind before encoding, so that the bytes themselves are well
    // formed and only the node contradicts itself.
    const auto expectRefused = [&](NodeKind kind, const std::function<void(ImportedNode&)>& damage) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::unique_ptr<ImportedScene> sent = assortedScene(file);
        const auto node = std::ranges::find(sent->nodes, kind, &ImportedNode::kind);
        ASSERT_NE(node, sent->nodes.end());
        damage(*node);
        ImportedScene received(file.size());
        EXPECT_THROW(decodeScene(encodeScene(*sent, {}), received), ImportError);
    };
    for (const NodeKind kind : {NodeKind::Mesh, NodeKind::Camera, NodeKind::Light}) {
        // The readers of such a node would follow a null pointer.
        expectRefused(kind, [](ImportedNode& node) {
            // Clearing all three serves each kind: a Mesh node, say, keeps its kind but has no
            // mesh.
            node.mesh = nullptr;
            node.camera = nullptr;
            node.light = nullptr;
        });
        // The reverse: the node still points to what it shows, but its kind denies it.
        expectRefused(kind, [](ImportedNode& node) { node.kind = NodeKind::Null; });
    }
}

} // namespace
} // namespace Zorvik::Test
