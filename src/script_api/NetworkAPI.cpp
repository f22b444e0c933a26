#include "script_api/NetworkAPI.h"

#include "network/ASNetworkPeer.h"
#include "runtime/script/ASEngine.h"
#include "runtime/script/ScriptClass.h"

namespace Zorvik {

using Network::ASPeerID;

void declareNetworkTypes(asIScriptEngine& engine) {
    engine.RegisterInterface("iNetMessage");
    declareReferenceType(engine, "NetworkPeer");
    declareReferenceType(engine, "PeerID");
    engine.RegisterFuncdef("void NetMessageCallback(iNetMessage@ message, PeerID@ peerid)");
    declareEnum(engine, "zNetReliability",
                {{"NR_UNRELIABLE", NR_UNRELIABLE},
                 {"NR_UNRELIABLE_SEQUENCED", NR_UNRELIABLE_SEQUENCED},
                 {"NR_UNRELIABLE_ACK", NR_UNRELIABLE_ACK},
                 {"NR_RELIABLE", NR_RELIABLE},
                 {"NR_RELIABLE_ORDERED", NR_RELIABLE_ORDERED},
                 {"NR_RELIABLE_SEQUENCED", NR_RELIABLE_SEQUENCED},
                 {"NR_RELIABLE_ACK", NR_RELIABLE_ACK},
                 {"NR_RELIABLE_ORDERED_ACK", NR_RELIABLE_ORDERED_ACK}});
    declareEnum(engine, "zNetPriority",
                {{"NP_IMMEDIATE", NP_IMMEDIATE}, {"NP_HIGH", NP_HIGH}, {"NP_MEDIUM", NP_MEDIUM}, {"NP_LOW", NP_LOW}});
    declareEnum(engine, "zConnectionState",
                {{"CS_UNKNOWN", CS_UNKNOWN},
                 {"CS_CONNECTING", CS_CONNECTING},
                 {"CS_CONNECTED", CS_CONNECTED},
                 {"CS_ALREADYCONNECTED", CS_ALREADYCONNECTED},
                 {"CS_NEWCONNECTION", CS_NEWCONNECTION},
                 {"CS_CONNECTIONREFUSED", CS_CONNECTIONREFUSED},
                 {"CS_CONNECTIONLOST", CS_CONNECTIONLOST},
                 {"CS_FAILED", CS_FAILED},
                 {"CS_CLIENTLOST", CS_CLIENTLOST},
                 {"CS_ACKRECEIPT", CS_ACKRECEIPT},
                 {"CS_LOSSRECEIPT", CS_LOSSRECEIPT},
                 {"CS_INVALIDPASSWORD", CS_INVALIDPASSWORD}});
    engine.RegisterFuncdef("void ConStateCallback(zConnectionState, PeerID@ peerid, zInt receipt)");
}

void registerNetworkAPI(asIScriptEngine& engine) {
    engine.RegisterInterfaceMethod("iNetMessage", "zUByte getType()");

    ScriptClass<ASNetworkPeer>(engine, "NetworkPeer")
        .counted()
        .factory("NetworkPeer@ f()",
                 [] { return makeShared<ASNetworkPeer>(*ASEngine::of(*asGetActiveContext()->GetEngine())); })
        .method(
            R"(bool host(const zUInt port, const zUInt maxConnections, ConStateCallback@, const String &in password = ""))",
            &ASNetworkPeer::host)
        .method(R"(bool connect(const String &in host, zUInt port, ConStateCallback@, const String &in password = ""))",
                &ASNetworkPeer::connect)
        .method("bool registerMessageClass(iNetMessage@ sample, NetMessageCallback@)",
                &ASNetworkPeer::registerMessageClass)
        .method("zInt send(iNetMessage@ message, PeerID@+ peer, const zNetReliability reliability, "
                "const zNetPriority priority = NP_MEDIUM, zUByte channel = 0, bool broadcast = false)",
                &ASNetworkPeer::send)
        // The notification follows what was sent on every channel, so it needs none of its own.
        .method("void closeConnection(PeerID@+ peerid, bool sendNotification = true, zUByte channel = 0)",
                [](ASNetworkPeer& peer, const ASPeerID* remote, bool sendNotification, uint8_t) {
                    peer.closeConnection(remote, sendNotification);
                })
        .method("void shutDown()", &ASNetworkPeer::shutDown)
        .method("void printStats()", &ASNetworkPeer::printStats);

    ScriptClass<ASPeerID>(engine, "PeerID")
        .counted()
        .method("void set_userRef(iRefObj@)", &ASPeerID::set_userRef)
        .method("iRefObj@ get_userRef()", &ASPeerID::get_userRef);
}

} // namespace Zorvik
