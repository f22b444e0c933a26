/*
 * Times how fast 10,000 small reliable messages get from one peer to another over the loopback
 * address, once through script classes and callbacks and once as plain ENet packets. Each
 * benchmark connects its two peers first, outside the timed loop. An iteration then sends a batch
 * and waits on a count that the receiving side changes, so it ends only when the whole batch has
 * arrived. The target at the end compares the two costs per message.
 */
#include "Ratio.h"

#include "core/Argument.h"
#include "runtime/script/ASEngine.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ReservedPort.h"

#include <enet/enet.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace Zorvik {
namespace {

using namespace std::chrono_literals;

constexpr int MESSAGES = 10000;
constexpr int ITERATIONS = 20;
constexpr auto POLL_INTERVAL = 10ms;
constexpr auto FRAME = 1ms;

// `awaited` starts at 1, so the wait after `start` lasts until the connect callback has stored
// `host`, which `send` needs, and set it to 0. `send` sets it to the batch size before the first
// message leaves, and each arrival takes one off.
constexpr const char* SCRIPT = R"(
    class Number : iNetMessage {
        int value;
        zUByte getType() { return 0; }
    }

    NetworkPeer server, client;
    PeerID@ host;
    int awaited = 1;

    void start(uint port) {
        server.registerMessageClass(Number(), function(message, sender) { --awaited; });
        server.host(port, 1, null);
        client.connect("127.0.0.1", port, function(state, peer, receipt) { @host = peer; awaited = 0; });
    }

    void send(int count) {
        awaited = count;
        for (Number number; number.value < count; ++number.value)
            client.send(number, host, NR_RELIABLE_ORDERED);
    }

    int getAwaited() { return awaited; }
)";

/// From a script's `send` to the other peer's callback.
void scriptMessages(benchmark::State& state) {
    const Test::LogCapture quiet;
    const Test::ReservedPort port;
    Test::TempDir directory;
    const auto engine = makeShared<ASEngine>();
    engine->load(directory.write("bench.as", SCRIPT));
    // The script's callbacks change `awaited` while this loop keeps updating the engine. The wait
    // ends at zero, or when `getAwaited` can't be executed.
    const auto callAndWait = [&engine](const char* function, const Argument& argument) {
        engine->execute(function, &argument, 1);
        for (Argument awaited; engine->execute("int getAwaited()", nullptr, 0, &awaited) && awaited.value.asInt > 0;) {
            std::this_thread::sleep_for(FRAME);
            engine->update();
        }
    };

    callAndWait("void start(uint)", uint32_t{port.number()});
    for (auto _ : state)
        callAndWait("void send(int)", MESSAGES);
    state.SetItemsProcessed(state.iterations() * MESSAGES);
}

/// An ENet host with a thread that drains it and then sleeps.
class BareHost {
public:
    // One peer, one channel and no bandwidth limits. With a null address the host can only connect
    // to others, as the client does.
    explicit BareHost(const ENetAddress* address) : host(enet_host_create(address, 1, 1, 0, 0)) {}

    ~BareHost() {
        // Assigning an empty thread asks the old one to stop and joins it, so nothing polls the
        // host when it is destroyed.
        thread = {};
        enet_host_destroy(host);
    }

    ENetHost* const host;
    std::mutex mutex;
    std::atomic<int> events = 0;

private:
    void poll(const std::stop_token& stop) {
        for (; !stop.stop_requested(); std::this_thread::sleep_for(POLL_INTERVAL)) {
            // ENet doesn't lock a host itself, so the polling thread and the sender take turns.
            // The lock is free again during the sleep.
            const std::lock_guard lock(mutex);
            // A connection counts as an event too, which `waitFor(1)` relies on; its packet is
            // null.
            for (ENetEvent event; enet_host_service(host, &event, 0) > 0; ++events)
                enet_packet_destroy(event.packet);
        }
    }

    // Declared last, so that the host, the mutex and the count exist before the thread starts.
    std::jthread thread{[this](const std::stop_token& stop) { poll(stop); }};
};

void barePackets(benchmark::State& state) {
    const Test::ReservedPort port;
    // ENet wants the address in network byte order but the port in the host's.
    const ENetAddress address{htonl(INADDR_LOOPBACK), port.number()};
    BareHost server(&address);
    BareHost client(nullptr);
    const auto waitFor = [&server](int events) {
        while (server.events < events)
            std::this_thread::sleep_for(FRAME);
        server.events = 0;
    };

    client.mutex.lock();
    ENetPeer* peer = enet_host_connect(client.host, &address, 1, 0);
    client.mutex.unlock();
    waitFor(1);
    for (auto _ : state) {
        for (int i = 0; i < MESSAGES; ++i) {
            const uint8_t message[1 + sizeof i] = {};
            // Taken anew for each message, so that the client's thread can get in between.
            // `enet_peer_send` only queues; that thread does the sending.
            const std::lock_guard lock(client.mutex);
            enet_peer_send(peer, 0, enet_packet_create(message, sizeof message, ENET_PACKET_FLAG_RELIABLE));
        }
        waitFor(MESSAGES);
    }
    state.SetItemsProcessed(state.iterations() * MESSAGES);
}

// Real time, because the waiting thread sleeps for part of each iteration and its CPU time would
// leave that out.
BENCHMARK(scriptMessages)->Iterations(ITERATIONS)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(barePackets)->Iterations(ITERATIONS)->UseRealTime()->Unit(benchmark::kMillisecond);

const Bench::AtMost messages{"10,000 reliable script messages / bare ENet", "scriptMessages", "barePackets", 2};

} // namespace
} // namespace Zorvik
