/*
 * Copies a sound's samples into an OpenAL buffer, which is generated on construction and deleted
 * on destruction.
 */
#include "sound/OpenALBuffer.h"

#include "core/Log.h"
#include "sound/Sound.h"

#include <AL/al.h>

namespace Zorvik {
namespace {

// Two channels of 16 bits give AL_FORMAT_STEREO16; six channels or 24 bits give AL_NONE, and
// upload then returns false without calling OpenAL.
ALenum formatOf(const Sound& sound) {
    if (sound.bits != 8 && sound.bits != 16)
        return AL_NONE;
    switch (sound.channels) {
    case 1: return sound.bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    case 2: return sound.bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    default: return AL_NONE;
    }
}

} // namespace

OpenALBuffer::OpenALBuffer(const OpenALDevice& device) : device(device) {
    alGetError();
    alGenBuffers(1, &name);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        logError(concat("Could not generate buffer! Error: ", error));
}

OpenALBuffer::~OpenALBuffer() {
    alDeleteBuffers(1, &name);
}

bool OpenALBuffer::upload(const Sound& sound) {
    const ALenum format = formatOf(sound);
    if (format == AL_NONE)
        return false;
    // OpenAL keeps an error until it is read, so an older one is cleared before it can be blamed
    // on this upload.
    alGetError();
    alBufferData(name, format, sound.getData(), ALsizei(sound.getSize()), ALsizei(sound.frequency));
    return alGetError() == AL_NO_ERROR;
}

} // namespace Zorvik
