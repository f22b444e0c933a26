/*
 * Compares two loaded models part by part and gives FBX tests a base class that turns a scene
 * built in memory into a Model. A test describes its scene in `file`; model() serializes it in
 * binary form and hands the bytes to load(), which stores them and reads them back through a fresh
 * pool. meshOf() takes the same path for a single geometry. The result stays in `loaded`, so a
 * reference from model() or meshOf() holds until the next call of either.
 */
#pragma once

#include "animation/ModelAnimation.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/Model.h"
#include "scene/Locator.h"
#include "support/FBXFile.h"
#include "support/MathMatchers.h"
#include "support/PoolFixture.h"

namespace Zorvik::Test {

using testing::ElementsAre;
using testing::HasSubstr;
using Reals = FBXFile::Reals;
using Ints = FBXFile::Ints;

constexpr FBXFile::Id ROOT = FBXFile::ROOT;

// Integers must match exactly, while other element types go through isNear. A differing count
// returns from this helper alone, so the caller still compares its remaining arrays.
template <class T>
void expectSameElements(const Array<T>& actual, const Array<T>& expected, const char* what) {
    ASSERT_EQ(actual.count(), expected.count()) << what;
    for (uint32_t i = 0; i < actual.count(); ++i) {
        if constexpr (std::is_integral_v<T>)
            EXPECT_EQ(actual[i], expected[i]) << what << " " << i;
        else
            EXPECT_TRUE(isNear<T>(actual[i], expected[i])) << what << " " << i;
    }
}

/// Two models of one scene: every vertex, weight, material, bone, key and locator alike.
inline void expectSameModel(const Model& actual, const Model& expected) {
    // Counts are asserted before each loop because one counter indexes both models. A mismatch
    // returns from here and leaves the later parts uncompared.
    ASSERT_EQ(actual.surfaces.count(), expected.surfaces.count());
    for (uint32_t i = 0; i < actual.surfaces.count(); ++i) {
        const Surface& surface = *actual.surfaces[i];
        const Surface& twin = *expected.surfaces[i];
        EXPECT_EQ(surface.name, twin.name);
        EXPECT_EQ(std::tuple(surface.firstIndex, surface.indexCount, surface.firstVertex, surface.lastVertex),
                  std::tuple(twin.firstIndex, twin.indexCount, twin.firstVertex, twin.lastVertex));
        EXPECT_EQ(surface.material->get_type(), twin.material->get_type());
        EXPECT_EQ(surface.material->color, twin.material->color);
        // Textures are compared by number, not by content.
        EXPECT_EQ(surface.material->textures.count(), twin.material->textures.count());
        const Mesh& mesh = *surface.mesh;
        const Mesh& twinMesh = *twin.mesh;
        expectSameElements(mesh.positions, twinMesh.positions, "position");
        expectSameElements(mesh.normals, twinMesh.normals, "normal");
        expectSameElements(mesh.texCoords, twinMesh.texCoords, "texture coordinate");
        expectSameElements(mesh.indices, twinMesh.indices, "index");
        expectSameElements(mesh.boneWeights, twinMesh.boneWeights, "bone weight");
        expectSameElements(mesh.boneIndices, twinMesh.boneIndices, "bone index");
    }

    ASSERT_EQ(actual.bindPoses.count(), expected.bindPoses.count());
    for (uint32_t i = 0; i < actual.bindPoses.count(); ++i) {
        EXPECT_EQ(actual.bindPoses[i].name, expected.bindPoses[i].name);
        EXPECT_EQ(actual.bindPoses[i].parent, expected.bindPoses[i].parent);
        EXPECT_TRANSFORM_NEAR(actual.bindPoses[i].transform, expected.bindPoses[i].transform);
    }

    ASSERT_EQ(actual.animations.count(), expected.animations.count());
    for (uint32_t i = 0; i < actual.animations.count(); ++i) {
        // Entries are paired by position, so both models must also list their clips in the same
        // order.
        EXPECT_EQ(actual.animations.data()[i].first, expected.animations.data()[i].first);
        // Casting to a reference throws std::bad_cast for another kind of animation, which
        // GoogleTest reports as a failure.
        auto& clip = dynamic_cast<ModelAnimation&>(*actual.animations.data()[i].second);
        auto& twinClip = dynamic_cast<ModelAnimation&>(*expected.animations.data()[i].second);
        ASSERT_EQ(clip.get_totalframes(), twinClip.get_totalframes());
        for (uint32_t frame = 0; frame < clip.get_totalframes(); ++frame) {
            const Map<uint32_t, Transform>& keys = clip.getFrame(frame)->transforms;
            const Map<uint32_t, Transform>& twinKeys = twinClip.getFrame(frame)->transforms;
            ASSERT_EQ(keys.count(), twinKeys.count());
            for (uint32_t key = 0; key < keys.count(); ++key) {
                EXPECT_EQ(keys.data()[key].first, twinKeys.data()[key].first);
                EXPECT_TRANSFORM_NEAR(keys.data()[key].second, twinKeys.data()[key].second) << "frame " << frame;
            }
        }
    }

    ASSERT_EQ(actual.locators.count(), expected.locators.count());
    for (uint32_t i = 0; i < actual.locators.count(); ++i) {
        EXPECT_EQ(actual.locators[i]->get_name(), expected.locators[i]->get_name());
        EXPECT_EQ(actual.locators[i]->boneName, expected.locators[i]->boneName);
        EXPECT_TRANSFORM_NEAR(actual.locators[i]->get_xForm(), expected.locators[i]->get_xForm());
    }
    // Shapes are compared by number alone.
    EXPECT_EQ(actual.shapes.count(), expected.shapes.count());
}

/// A test fills `file` and loads it.
class FBXFixture : public PoolFixture {
protected:
    /// As "a.fbx", through a pool that has not seen it.
    SharedPtr<Model> load(const std::string& bytes) {
        // Every call reuses one file name, so a kept pool could answer with the model of an
        // earlier call. The log is emptied so that its lines afterwards concern this load alone.
        pool = makeShared<ResourcePool>();
        log.clear();
        return pool->getModel(write("a.fbx", bytes));
    }

    /// `file` has to load.
    Model& model() {
        loaded = load(file.binary());
        // ASSERT_ macros need a void function, and this one returns a reference, so an exception
        // carrying the log ends the test instead.
        if (!loaded)
            throw std::runtime_error(testing::PrintToString(log.lines()));
        return *loaded;
    }

    /// Loads a file of just this geometry.
    const Mesh& meshOf(const FBXFile::Records& geometry, const FBXFile::Properties& nodeProperties = {}) {
        // Discards whatever `file` held before, settings included, and returns the mesh of the
        // first surface.
        file = {};
        file.mesh("Body", geometry, ROOT, nodeProperties);
        return *model().surfaces[0]->mesh;
    }

    FBXFile file;
    // Owns the model behind the references handed out. Calling load() directly leaves it
    // unchanged.
    SharedPtr<Model> loaded;
};

} // namespace Zorvik::Test
