/*
 * Owns an OpenAL context with its listener, source names and sound buffers. Calls that need OpenAL
 * go through makeCurrent first, because its functions act on whichever context is current. Buffers
 * are made on first use and shared between contexts of one device: contexts hold them strongly,
 * sounds only weakly.
 */
#include "sound/OpenALContext.h"

#include "core/Log.h"
#include "scene/Scene.h"
#include "sound/OpenALBuffer.h"
#include "sound/OpenALDevice.h"
#include "sound/OpenALListener.h"
#include "sound/OpenALSource.h"
#include "sound/Sound.h"

#include <AL/al.h>

namespace Zorvik {

OpenALContext::OpenALContext(Scene* scene, OpenALDevice& device)
    : device(&device), listener(makeShared<OpenALListener>(*this)) {
    // The scene is given this context before it is known whether creating it will succeed.
    if (scene)
        scene->setSoundContext(this);

    alcGetError(device.getHandle());
    context = alcCreateContext(device.getHandle(), nullptr);
    if (!makeCurrent())
        logError(concat("Unable to create OpenAL context! Error: ", alcGetError(device.getHandle())));
}

OpenALContext::~OpenALContext() {
    if (!makeCurrent())
        return;
    // A buffer can be deleted only while a context is current, and only when no source has it attached.
    alDeleteSources(ALsizei(sourceNames.count()), sourceNames.data());
    buffers.clear();
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}

bool OpenALContext::makeCurrent() {
    // False when creation failed, and no switch is made if the context is already current.
    return context && (alcGetCurrentContext() == context || alcMakeContextCurrent(context));
}

OpenALListener* OpenALContext::getListener() const {
    return listener.get();
}

SharedPtr<OpenALSource> OpenALContext::createSource() {
    return makeShared<OpenALSource>(*this);
}

uint32_t OpenALContext::generateSourceName() {
    // Zero tells the caller that there is no source.
    if (!makeCurrent())
        return 0;
    ALuint name = 0;
    alGetError();
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    sourceNames.add(name);
    return name;
}

void OpenALContext::deleteSourceName(uint32_t name) {
    // A name that isn't in the list, such as 0 or one already deleted, is ignored.
    if (sourceNames.remove(name) && makeCurrent())
        alDeleteSources(1, &name);
}

const OpenALBuffer* OpenALContext::bufferFor(Sound& sound) {
    if (!makeCurrent())
        return nullptr;

    // Dropping expired entries first is what lets the loop use the result of lock() without a null
    // check.
    sound.buffers.removeIf([](const WeakPtr<OpenALBuffer>& buffer) { return buffer.expired(); });
    for (const WeakPtr<OpenALBuffer>& uploaded : sound.buffers) {
        const SharedPtr<OpenALBuffer> buffer = uploaded.lock();
        if (!buffer->belongsTo(*device))
            continue;
        // Another context may have uploaded it, and may go first.
        if (!buffers.contains(buffer))
            buffers.add(buffer);
        return buffer.get();
    }

    const auto buffer = makeShared<OpenALBuffer>(*device);
    // A failed upload is recorded nowhere, so the next request tries again.
    if (!buffer->upload(sound))
        return nullptr;
    buffers.add(buffer);
    sound.buffers.add(buffer);
    return buffer.get();
}

} // namespace Zorvik
