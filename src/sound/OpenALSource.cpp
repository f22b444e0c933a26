/*
 * Drives one OpenAL source, whose name the context generates and takes back. Playback controls and
 * transform updates go through `enterContext` first and do nothing if it fails, so a source can
 * outlive its context. `play` asks the context for the buffer that holds the sound and then halts
 * the source before it attaches it.
 */
#include "sound/OpenALSource.h"

#include "core/Log.h"
#include "sound/OpenALBuffer.h"
#include "sound/OpenALContext.h"

#include <AL/al.h>

namespace Zorvik {
namespace {

void setVector(ALuint source, ALenum property, const Vector3& value) {
    alSource3f(source, property, value.x, value.y, value.z);
}

} // namespace

OpenALSource::OpenALSource(OpenALContext& context) : context(&context), source(context.generateSourceName()) {
    if (source == 0)
        logError("Could not generate source!");
    addObserver(this, 1, &OpenALSource::update);
}

OpenALSource::~OpenALSource() {
    if (context)
        context.get()->deleteSourceName(source);
}

bool OpenALSource::play(Sound* sound) {
    if (!sound || !context)
        return false;
    const OpenALBuffer* buffer = context.get()->bufferFor(*sound);
    if (!buffer)
        return logIssue(false, "Could not create buffer from sound!");

    // OpenAL refuses to change the buffer of a source that is playing or paused, so it has to be
    // stopped first.
    stop();
    // Drops any older error, so that the check below sees only what attaching the buffer caused.
    alGetError();
    alSourcei(source, AL_BUFFER, ALint(buffer->getName()));
    if (alGetError() != AL_NO_ERROR)
        return logIssue(false, "Could not attach buffer!");
    alSourcePlay(source);
    return true;
}

void OpenALSource::stop() {
    if (enterContext())
        alSourceStop(source);
}

void OpenALSource::pause() {
    if (enterContext())
        alSourcePause(source);
}

void OpenALSource::resume() {
    if (enterContext())
        alSourcePlay(source);
}

void OpenALSource::set_loop(bool enable) {
    if (enterContext())
        alSourcei(source, AL_LOOPING, enable ? AL_TRUE : AL_FALSE);
}

void OpenALSource::set_volume(float volume) {
    if (enterContext())
        alSourcef(source, AL_GAIN, volume);
}

float OpenALSource::get_volume() const {
    // Stays 0 if the context can't be entered.
    ALfloat volume = 0.0f;
    if (enterContext())
        alGetSourcef(source, AL_GAIN, &volume);
    return volume;
}

bool OpenALSource::enterContext() const {
    return context && context.get()->makeCurrent();
}

void OpenALSource::update(const void*, UpdateType) {
    if (!enterContext())
        return;
    setVector(source, AL_POSITION, get_position());
    setVector(source, AL_DIRECTION, get_direction());
    setVector(source, AL_VELOCITY, get_linVel());
}

} // namespace Zorvik
