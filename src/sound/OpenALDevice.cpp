/*
 * Opens the default output in the constructor and closes it in the destructor, which a context
 * delays by holding a shared reference to its device.
 */
#include "sound/OpenALDevice.h"

#include "core/Log.h"
#include "sound/OpenALContext.h"

namespace Zorvik {

OpenALDevice::OpenALDevice() : handle(alcOpenDevice(nullptr)) {
    if (!handle)
        logError(concat("Could not create OpenAL device! Error: ", alcGetError(nullptr)));
}

OpenALDevice::~OpenALDevice() {
    if (handle)
        alcCloseDevice(handle);
}

SharedPtr<OpenALContext> OpenALDevice::createContext(Scene* scene) {
    return makeShared<OpenALContext>(scene, *this);
}

} // namespace Zorvik
