#pragma once

#include "scene/resources/ResourceLoader.h"

namespace Zorvik {

class Model;

/// The base of the loaders that make a model. The formats differ in what they hand out if the pool already has one of
/// that name.
class ModelLoader : public ResourceLoader {
public:
    using ResourceLoader::ResourceLoader;

protected:
    // Both add the model to the pool, if there is one, and return what `load` hands out.
    [[nodiscard]] SharedPtr<Resource> registerOrWarn(const SharedPtr<Model>& model) const;
    [[nodiscard]] SharedPtr<Resource> registerOrReuse(const SharedPtr<Model>& model) const;
};

} // namespace Zorvik
