#pragma once

#include "core/Map.h"
#include "core/jobs/Thread.h"
#include "network/ASMessage.h"
#include "network/PeerID.h"
#include "network/Transport.h"

#include <array>
#include <atomic>
#include <optional>

namespace Zorvik {

class ASEngine;
class CallQueue;
class Delegate;

/// A script's end of the network: a host or a client that exchanges script objects with other running games.
///
/// Script thread only. While it is active, a thread of its own keeps the connections going; that thread runs no script
/// code and owns neither the peer nor the script engine. Messages are built, and callbacks called, in the engine's
/// update. A callback may shut the peer down or drop it.
class ASNetworkPeer : public zRefBase {
public:
    explicit ASNetworkPeer(ASEngine& engine);
    ~ASNetworkPeer() override;

    /// Only the low 16 bits of the numbers count. The callback may be empty. An empty password keeps the one that this
    /// peer last hosted with. False when the peer is active already or can't start.
    bool host(uint32_t port, uint32_t maxConnections, SharedPtr<Delegate> callback, const String& password);
    /// True only says that the request is under way; the callback learns what came of it.
    bool connect(const String& hostName, uint32_t port, SharedPtr<Delegate> callback, const String& password);

    /// Messages of the sample's type are built as objects of its class from now on, and given to `callback`.
    bool registerMessageClass(asIScriptObject* sample, SharedPtr<Delegate> callback);

    /// Sends to `peer`, or with `broadcast` to everybody else. Returns a receipt number, or -1 on failure.
    int32_t send(asIScriptObject* message, const Network::ASPeerID* peer, zNetReliability reliability,
                 zNetPriority priority, uint8_t channel, bool broadcast);

    /// This end's callback isn't told.
    void closeConnection(const Network::ASPeerID* peer, bool sendNotification);

    /// Blocks for up to half a second while the connections close. The message classes and the `PeerID`s stay.
    void shutDown();

    void printStats() const;

private:
    struct MessageClass {
        Network::ASMessage sample;
        SharedPtr<Delegate> callback;
    };

    [[nodiscard]] bool checkInactive(const char* operation) const;
    bool startThread(const char* name, SharedPtr<Delegate> callback);
    void networkLoop();
    void postDelivery();

    static void deliverAll(const WeakPtr<ASNetworkPeer>& weakPeer);
    void deliver(const Network::Packet& packet);
    [[nodiscard]] Network::ASPeerID* findPeerID(const Network::Packet& packet);
    void handleState(Network::PacketID id, Network::ASPeerID* peer);
    void receive(Network::ByteView data, Network::ASPeerID* peer);

    // These five are shared with the network thread.
    std::atomic<bool> running = false;
    /// Set until the posted delivery has ended. With one at a time, a flood can't keep a frame from ending.
    std::atomic<bool> deliveryPosted = false;
    Network::Transport transport;
    const SharedPtr<CallQueue> callQueue;
    const WeakPtr<ASNetworkPeer> self;

    Thread thread;
    WeakPtr<ASEngine> scriptEngine;
    SharedPtr<Delegate> stateCallback;
    /// By message type.
    std::array<std::optional<MessageClass>, Network::ASMessage::MAX_TYPE + 1> messageClasses;
    /// Nobody is ever removed, so that scripts find their `userRef` again after a reconnection.
    Map<Network::Guid, SharedPtr<Network::ASPeerID>> peers;
};

} // namespace Zorvik
