#pragma once

#include "loaders/ModelLoader.h"

namespace Zorvik {

/// A placeholder: it reads nothing, and gives an empty model for any OBJ file.
class OBJLoader : public ModelLoader {
public:
    using ModelLoader::ModelLoader;

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;
};

} // namespace Zorvik
