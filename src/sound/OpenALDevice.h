#pragma once

#include "core/SharedPtr.h"

#include <AL/alc.h>

namespace Zorvik {

class OpenALContext;
class Scene;

/// The system's default sound output. If there is none, an error is logged and all that is made from it stays silent.
class OpenALDevice : public zRefBase {
public:
    OpenALDevice();
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;
    ~OpenALDevice() override;

    /// The scene, if there is one, keeps the context alive in place of its previous one.
    [[nodiscard]] SharedPtr<OpenALContext> createContext(Scene* scene);

    /// Null when the device couldn't be opened.
    [[nodiscard]] ALCdevice* getHandle() const { return handle; }

private:
    ALCdevice* handle;
};

} // namespace Zorvik
