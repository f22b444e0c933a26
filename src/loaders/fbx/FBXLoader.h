#pragma once

#include "loaders/ModelLoader.h"

namespace Zorvik {

/// Loads an FBX, DAE or DXF file as one model, and caches it. A failure is logged as a warning.
class FBXLoader : public ModelLoader {
public:
    using ModelLoader::ModelLoader;

    /// Opens the file by its name; the stream is not used.
    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;

private:
    SharedPtr<Resource> fail(const String& reason);
};

} // namespace Zorvik
