/*
 * Gives scripts the OpenAL device, context, listener and sources. A script creates a device, asks
 * it for a context for a scene, and gets the listener and new sources from that context. Scene and
 * Sound appear in the signatures, so they must be declared before registerSoundAPI runs.
 */
#include "script_api/SoundAPI.h"

#include "script_api/EntityMembers.h"
#include "sound/OpenALContext.h"
#include "sound/OpenALDevice.h"
#include "sound/OpenALListener.h"
#include "sound/OpenALSource.h"
#include "sound/Sound.h"

namespace Zorvik {

void declareSoundTypes(asIScriptEngine& engine) {
    for (const char* name : {"OpenALContext", "OpenALDevice", "OpenALListener", "OpenALSource"})
        declareReferenceType(engine, name);
}

void registerSoundAPI(asIScriptEngine& engine) {
    ScriptClass<OpenALDevice>(engine, "OpenALDevice")
        .counted()
        .factory<>("OpenALDevice@ f()")
        .method("OpenALContext@+ createContext(Scene@ scene)", &OpenALDevice::createContext);

    ScriptClass<OpenALContext>(engine, "OpenALContext")
        .counted()
        .method("OpenALListener@+ getListener()", &OpenALContext::getListener)
        .method("OpenALSource@+ createSource()", &OpenALContext::createSource)
        .method("bool makeCurrent()", &OpenALContext::makeCurrent);

    ScriptClass<OpenALListener> listener(engine, "OpenALListener");
    registerEntityMembers(listener);
    registerEntityCasts(listener);

    // A source gets the object members, where the listener gets only those of an entity.
    ScriptClass<OpenALSource> source(engine, "OpenALSource");
    registerObjectMembers(source);
    registerObjectCasts(source);
    // Loop has a setter but no getter here, so scripts can switch it but not read it back; volume
    // has both.
    source.method("void set_loop(bool enable)", &OpenALSource::set_loop)
        .method("void set_volume(zFloat volume)", &OpenALSource::set_volume)
        .method("zFloat get_volume() const", &OpenALSource::get_volume)
        .method("bool play(Sound@ sound)", &OpenALSource::play)
        .method("void stop()", &OpenALSource::stop)
        .method("void pause()", &OpenALSource::pause)
        .method("void resume()", &OpenALSource::resume);
}

} // namespace Zorvik
