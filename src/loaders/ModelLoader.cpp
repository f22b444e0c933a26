/*
 * Adds a finished model to the pool and settles a clash of names; without a pool both ways return
 * the model itself.
 */
#include "loaders/ModelLoader.h"

#include "core/Log.h"
#include "render/Model.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {

SharedPtr<Resource> ModelLoader::registerOrWarn(const SharedPtr<Model>& model) const {
    // After the warning the caller still gets the new, unregistered model.
    if (owner && !owner->addResource(model.get()))
        logWarning("Resource already registered, but still the loader was called. What the HELL are you doing!?");
    return model;
}

SharedPtr<Resource> ModelLoader::registerOrReuse(const SharedPtr<Model>& model) const {
    return owner && !owner->addResource(model.get()) ? owner->getModel(model->getName()) : model;
}

} // namespace Zorvik
