#include "loaders/OBJLoader.h"

#include "render/Model.h"

namespace Zorvik {

SharedPtr<Resource> OBJLoader::load(std::istream& /*stream*/, const String& name) {
    const auto model = makeShared<Model>(name);
    registerModel(*model);
    return model;
}

} // namespace Zorvik
