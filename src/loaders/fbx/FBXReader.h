#pragma once

#include "core/SharedPtr.h"
#include "core/String.h"
#include "render/Model.h"

namespace Zorvik {

class ResourcePool;

/// The base of the readers that fill a model from an imported scene. Each is made on the stack for one read.
class FBXReader {
public:
    /// Without a pool nothing is cached and no texture is loaded.
    explicit FBXReader(ResourcePool* pool) : pool(pool) {}

    /// Why the read failed.
    [[nodiscard]] const String& getErrorText() const { return errorText; }

protected:
    /// Always false, for the read to return.
    bool fail(const String& reason) {
        errorText = reason;
        return false;
    }

    ResourcePool* const pool;
    SharedPtr<Model> model;

private:
    String errorText;
};

} // namespace Zorvik
