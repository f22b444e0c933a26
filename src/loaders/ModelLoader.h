#pragma once

#include "scene/resources/ResourceLoader.h"

namespace Zorvik {

class Model;

/// The base of the loaders that hand out the model they made even when the pool has one of that name.
class ModelLoader : public ResourceLoader {
public:
    using ResourceLoader::ResourceLoader;

protected:
    /// Adds the model to the pool, if there is one. A name that is taken only gives a warning.
    void registerModel(Model& model) const;
};

} // namespace Zorvik
