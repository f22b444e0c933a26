#pragma once

#include "scene/resources/ResourceLoader.h"

namespace Zorvik {

/// Decodes a whole Ogg Vorbis file into 16-bit samples. All logical streams of a file share one decoder.
class OGGLoader final : public ResourceLoader {
public:
    /// A few kilobytes of Vorbis can stand for gigabytes of samples, so there has to be a limit.
    static constexpr size_t MAX_PCM_BYTES = size_t{1} << 30;

    explicit OGGLoader(ResourcePool* owner, size_t maxPcmBytes = MAX_PCM_BYTES)
        : ResourceLoader(owner), maxPcmBytes(maxPcmBytes) {}

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;

private:
    size_t maxPcmBytes;
};

} // namespace Zorvik
