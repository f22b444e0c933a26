#include "loaders/ModelLoader.h"

#include "core/Log.h"
#include "render/Model.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {

void ModelLoader::registerModel(Model& model) const {
    if (owner && !owner->addResource(&model))
        logWarning("Resource already registered, but still the loader was called. What the HELL are you doing!?");
}

} // namespace Zorvik
