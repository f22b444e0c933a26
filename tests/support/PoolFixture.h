#pragma once

#include "scene/resources/ResourcePool.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/SampleFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace Zorvik::Test {

/// A resource pool in an empty working directory.
class PoolFixture : public testing::Test {
protected:
    PoolFixture() { std::filesystem::current_path(directory.path()); }
    ~PoolFixture() override { std::filesystem::current_path(previousDirectory); }

    /// Returns the name, to be passed on to the pool.
    String write(std::string_view name, std::string_view bytes) {
        directory.write(name, bytes);
        return name;
    }

    const std::filesystem::path previousDirectory = std::filesystem::current_path();
    TempDir directory;
    LogCapture log;
    SharedPtr<ResourcePool> pool = makeShared<ResourcePool>();
};

} // namespace Zorvik::Test
