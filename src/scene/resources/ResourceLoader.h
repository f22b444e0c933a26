#pragma once

#include "core/Resource.h"
#include "core/SharedPtr.h"
#include "core/String.h"

#include <iosfwd>

namespace Zorvik {

class ResourcePool;

/// Reads the files of one format. A pool owns one loader for each file extension.
class ResourceLoader : public zBase {
public:
    /// Without an `owner`, the files that a file refers to can't be fetched and nothing is cached.
    explicit ResourceLoader(ResourcePool* owner) : owner(owner) {}

    /// Reads one resource from a binary, seekable stream; the result is empty on failure. `name` is the file's path,
    /// with forward slashes. A loader that wants its result cached adds it to its owner itself.
    [[nodiscard]] virtual SharedPtr<Resource> load(std::istream& stream, const String& name) = 0;

    /// Why a load failed, for the loaders that don't log it.
    [[nodiscard]] const String& getErrorText() const { return errorText; }

protected:
    ResourcePool* const owner;
    String errorText = "No Error";
};

} // namespace Zorvik
