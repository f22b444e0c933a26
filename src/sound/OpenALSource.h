#pragma once

#include "scene/Object.h"

#include <cstdint>

namespace Zorvik {

class OpenALContext;
class Sound;

/// An object that makes sound, whatever the back end.
class SoundSource : public Object {};

/// Plays one sound at a time, in a scene or outside of one, for as long as the source lives.
///
/// Mono sounds come from the source's place: at full volume up to one unit away, and at 1 / distance beyond. Stereo
/// sounds are played as they are. Place and velocity are sent whenever the transform changes, and only then.
class OpenALSource final : public SoundSource, public zObserver {
public:
    explicit OpenALSource(OpenALContext& context);
    ~OpenALSource() override;

    /// Starts from the beginning, in place of whatever was playing. False for null and for a sound that can't be
    /// played.
    bool play(Sound* sound);
    void stop();
    void pause();

    /// Goes on after `pause`. Otherwise it starts the last sound from the beginning.
    void resume();

    void set_loop(bool enable);

    /// A linear gain, 1 at first.
    void set_volume(float volume);
    [[nodiscard]] float get_volume() const;

private:
    /// False when the context is gone or has no device. Source names mean nothing outside their own context.
    [[nodiscard]] bool enterContext() const;
    void update(const void* entity, UpdateType change);

    WeakPtr<OpenALContext> context;
    uint32_t source;
};

} // namespace Zorvik
