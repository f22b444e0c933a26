/*
 * Takes the other entity off the platform's link before the listeners of the ended contact run.
 */
#include "physics/PlatformProxy.h"

#include "scene/Entity.h"
#include "scene/Link.h"

namespace Zorvik {

void PlatformProxy::fireCollisionEnded(const Proxy& other) {
    if (Entity* platform = getEntity())
        platform->get_link()->remove(other.getEntity());
    Proxy::fireCollisionEnded(other);
}

} // namespace Zorvik
