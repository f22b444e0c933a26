#pragma once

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

/// A test fills `file` and loads it.
class FBXFixture : public PoolFixture {
protected:
    /// As "a.fbx", through a pool that has not seen it.
    SharedPtr<Model> load(const std::string& bytes) {
        pool = makeShared<ResourcePool>();
        log.clear();
        return pool->getModel(write("a.fbx", bytes));
    }

    /// `file` has to load.
    Model& model() {
        loaded = load(file.binary());
        if (!loaded)
            throw std::runtime_error(testing::PrintToString(log.lines()));
        return *loaded;
    }

    /// Loads a file of just this geometry.
    const Mesh& meshOf(const FBXFile::Records& geometry, const FBXFile::Properties& nodeProperties = {}) {
        file = {};
        file.mesh("Body", geometry, ROOT, nodeProperties);
        return *model().surfaces[0]->mesh;
    }

    FBXFile file;
    SharedPtr<Model> loaded;
};

} // namespace Zorvik::Test
