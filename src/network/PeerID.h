#pragma once

#include "core/SharedPtr.h"
#include "network/NetworkTypes.h"
#include "runtime/script/ASScriptHandle.h"

namespace Zorvik::Network {

/// A remote system. It stays the same object when that system connects again.
class PeerID : public zRefBase {
public:
    PeerID(SystemAddress address, Guid guid) : address(address), guid(guid) {}

    /// Where it was first heard from.
    const SystemAddress address;
    const Guid guid;
};

/// A remote system to which a script can attach an object of its own.
class ASPeerID : public PeerID {
public:
    using PeerID::PeerID;
    ~ASPeerID() override;

    void set_userRef(AngelScript::asIScriptObject* object);
    [[nodiscard]] AngelScript::asIScriptObject* get_userRef() const;

private:
    SharedPtr<ASScriptHandle> userRef;
};

} // namespace Zorvik::Network
