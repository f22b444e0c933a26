#pragma once

#include "loaders/ModelLoader.h"

namespace Zorvik {

/// Reads the triangle meshes and materials of a 3DS file into a model. A file that ends between two chunks gives what
/// came before the cut. Failures are logged.
class A3DSLoader : public ModelLoader {
public:
    using ModelLoader::ModelLoader;

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;
};

} // namespace Zorvik
