#pragma once

#include "core/Array.h"
#include "core/SharedPtr.h"
#include "sound/SoundContext.h"

#include <AL/alc.h>

#include <cstdint>

namespace Zorvik {

class OpenALBuffer;
class OpenALDevice;
class OpenALListener;
class OpenALSource;
class Scene;
class Sound;

/// One listener and the sources that it hears. Script thread only.
///
/// Neither the listener nor the sources keep their context alive: once it is gone they fall silent and do nothing.
class OpenALContext final : public SoundContext {
public:
    /// Becomes the sound context of `scene`, unless that is null.
    OpenALContext(Scene* scene, OpenALDevice& device);
    OpenALContext(const OpenALContext&) = delete;
    OpenALContext& operator=(const OpenALContext&) = delete;
    ~OpenALContext() override;

    /// OpenAL has one current context for the whole process. Listeners and sources see to this themselves.
    bool makeCurrent();

    [[nodiscard]] OpenALListener* getListener() const;
    [[nodiscard]] SharedPtr<OpenALSource> createSource();

private:
    friend class OpenALSource;

    /// 0 on failure.
    uint32_t generateSourceName();
    void deleteSourceName(uint32_t name);

    /// The buffer that holds `sound` on this context's device, uploaded on first use. Null if that fails.
    const OpenALBuffer* bufferFor(Sound& sound);

    SharedPtr<OpenALDevice> device;
    ALCcontext* context = nullptr;
    SharedPtr<OpenALListener> listener;
    Array<uint32_t> sourceNames;
    Array<SharedPtr<OpenALBuffer>> buffers; ///< All that a source of this context has played.
};

} // namespace Zorvik
