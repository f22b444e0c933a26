/*
 * Hands out the new model even if the pool refuses it.
 */
#include "loaders/OBJLoader.h"

#include "render/Model.h"

namespace Zorvik {

SharedPtr<Resource> OBJLoader::load(std::istream& /*stream*/, const String& name) {
    return registerOrWarn(makeShared<Model>(name));
}

} // namespace Zorvik
