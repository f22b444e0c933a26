/*
 * Keeps a script's object with a remote system in a handle; until the first set, the getter yields
 * null.
 */
#include "network/PeerID.h"

#include "core/Log.h"

namespace Zorvik::Network {

ASPeerID::~ASPeerID() {
    userRef.reset();
    echo("Destroying peer...\n");
}

void ASPeerID::set_userRef(AngelScript::asIScriptObject* object) {
    userRef = makeShared<ASScriptHandle>(object);
}

AngelScript::asIScriptObject* ASPeerID::get_userRef() const {
    return userRef ? userRef->get() : nullptr;
}

} // namespace Zorvik::Network
