/*
 * Sends the entity's transform to OpenAL's listener whenever it changes. Listener calls act on the
 * current context, so each update switches to its own first.
 */
#include "sound/OpenALListener.h"

#include "sound/OpenALContext.h"

#include <AL/al.h>

namespace Zorvik {

OpenALListener::OpenALListener(OpenALContext& context) : Entity(ET_UNKNOWN), context(&context) {
    addObserver(this, 1, &OpenALListener::update);
}

void OpenALListener::update(const void*, UpdateType) {
    if (!context || !context.get()->makeCurrent())
        return;
    const Vector3& position = get_position();
    const Vector3 at = get_direction();
    const Vector3 up = get_quaternion().rotVector3(Vector3::UNIT_Z);
    const Vector3 velocity = get_linVel();
    // OpenAL takes both directions in one array, first where the listener faces and then which way
    // is up.
    const ALfloat orientation[] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
}

} // namespace Zorvik
