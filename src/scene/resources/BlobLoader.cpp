/*
 * Hands the whole stream to a new `Blob` under the given name.
 */
#include "scene/resources/BlobLoader.h"

#include "core/Blob.h"

namespace Zorvik {

SharedPtr<Resource> BlobLoader::load(std::istream& stream, const String& name) {
    return makeShared<Blob>(name, stream, ResourceType::Blob);
}

} // namespace Zorvik
