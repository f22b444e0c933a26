/*
 * Runs one host and a growing list of clients in the same process and has them talk over the
 * loopback address. The constructor opens the host, `join()` adds a client and waits for its
 * answer, and `runUntil()` steps every endpoint until a condition holds. What an endpoint receives
 * piles up in its `packets`, so the counts in a test include the packets of connecting unless the
 * test clears them.
 */
#include "network/Loopback.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <list>

namespace Zorvik::Test {
namespace {

using namespace Network;
using enum PacketID;
using testing::ElementsAre;

class TransportTest : public testing::Test {
protected:
    // The host has places for two clients, which is why a third `join()` is turned away.
    TransportTest() {
        host.setIncomingPassword("secret");
        EXPECT_TRUE(host.host(port.number(), 2));
    }

    bool runUntil(const std::function<bool()>& done) {
        const auto step = [this] {
            host.step();
            for (Endpoint& client : clients)
                client.step();
        };
        return stepUntil(step, done);
    }

    /// Returns once the client has its answer and, if it was let in, the host knows of it.
    Endpoint& join(std::string_view password = "secret") {
        // Notices of earlier clients stay in the host's list, so the wait below is for one more
        // than there were, not for the first.
        const size_t before = host.count(NewIncomingConnection);
        Endpoint& client = clients.emplace_back();
        EXPECT_TRUE(client.connect("127.0.0.1", port.number(), password));
        // The two ends can learn of a connection in different steps. Without the wait for the
        // host, a test could use `host.remote()` too early; a refused client has no such notice to
        // wait for.
        EXPECT_TRUE(runUntil([&] {
            return !client.packets.empty() &&
                   (!client.got(ConnectionRequestAccepted) || host.count(NewIncomingConnection) > before);
        }));
        return client;
    }

    ReservedPort port;
    Endpoint host;
    // A list, because `join()` hands out references that must stay valid when more clients are
    // added.
    std::list<Endpoint> clients;
};

TEST_F(TransportTest, AdmitsOnlyTheExactPassword) {
    using namespace std::string_view_literals;
    // The `sv` suffix keeps the zero byte at the end of the last password, which a conversion from
    // a plain literal would cut off, leaving the right password.
    for (const std::string_view password : {""sv, "secre"sv, "secreT"sv, "secrets"sv, "secretsecret"sv, "secret\0"sv}) {
        const Endpoint& client = join(password);
        EXPECT_TRUE(client.got(InvalidPassword)) << password;
        EXPECT_EQ(client.remote(), UNASSIGNED_GUID);
    }
    EXPECT_TRUE(host.packets.empty());
    EXPECT_TRUE(join().got(ConnectionRequestAccepted));

    host.shutdown();
    // An empty password is compared like the others: it turns away a client that brings one,
    // rather than letting everybody in.
    host.setIncomingPassword("");
    ASSERT_TRUE(host.host(port.number(), 2));
    EXPECT_TRUE(join("secret").got(InvalidPassword));
    EXPECT_TRUE(join("").got(ConnectionRequestAccepted));
}

TEST_F(TransportTest, GivesAFreedPlaceToTheNextClient) {
    join();
    join();
    EXPECT_TRUE(join().got(NoFreeIncomingConnections));
    host.closeConnection(host.remote(), false);
    EXPECT_TRUE(join().got(ConnectionRequestAccepted));
}

TEST_F(TransportTest, CarriesEveryReliabilityAndCountsReceipts) {
    Endpoint& client = join();
    int32_t receipt = 0;
    // The larger size takes several datagrams.
    for (const size_t size : {1, 5000}) {
        for (int kind = NR_UNRELIABLE; kind <= NR_RELIABLE_ORDERED_ACK; ++kind) {
            // Emptied for each round, so that the wait is for this round's packet and `data()`
            // holds nothing else.
            host.packets.clear();
            const Bytes data(size, static_cast<uint8_t>(kind));
            const auto channel = static_cast<uint8_t>(255 - kind);
            const Delivery delivery{static_cast<zNetReliability>(kind), NP_LOW, channel, client.remote()};
            // Receipts count up from 1 with every send, whether or not the reliability asks for an
            // acknowledgement.
            EXPECT_EQ(client.send(data, delivery), ++receipt);
            ASSERT_TRUE(runUntil([&] { return host.got(Data); })) << kind;
            EXPECT_THAT(host.data(), ElementsAre(data));
        }
    }
    // Each size brings three acknowledgements, so two sizes make 6. The one packet besides is the
    // answer to the connection attempt.
    ASSERT_TRUE(runUntil([&] { return client.count(ReceiptAcked) >= 6; }));
    EXPECT_EQ(client.packets.size(), 1 + 6);
}

TEST_F(TransportTest, ReportsPacketsThatNobodyAcknowledges) {
    Endpoint& client = join();
    // The client isn't told, so it goes on sending to a host that no longer answers.
    host.closeConnection(host.remote(), false);

    client.send(Bytes{1}, {.reliability = NR_UNRELIABLE_ACK, .broadcast = true});
    client.send(Bytes{2}, {.reliability = NR_RELIABLE_ACK, .broadcast = true});
    // One reported loss is enough to go on. Closing the connection must then report what is still
    // outstanding, which brings the count to one for each send.
    ASSERT_TRUE(runUntil([&] { return client.got(ReceiptLoss); }));
    client.closeConnection(client.remote(), false);
    client.step();
    EXPECT_EQ(client.count(ReceiptLoss), 2);
    EXPECT_EQ(client.packets.size(), 1 + 2);
    EXPECT_EQ(host.packets.size(), 1);
}

TEST_F(TransportTest, AddressesOneAllOrAllButOne) {
    Endpoint& first = join();
    Endpoint& second = join();
    // A target alone gets the packet itself, while a target with `broadcast` is the one left out.
    // With neither, nobody receives anything, yet the send still takes receipt 3.
    host.send(Bytes{1}, {.target = host.remote()});
    host.send(Bytes{2}, {.target = host.remote(), .broadcast = true});
    EXPECT_EQ(host.send(Bytes{3}, {}), 3);
    host.send(Bytes{4}, {.broadcast = true});
    ASSERT_TRUE(runUntil([&] { return first.count(Data) >= 2 && second.count(Data) >= 2; }));
    EXPECT_THAT(first.data(), ElementsAre(Bytes{1}, Bytes{4}));
    EXPECT_THAT(second.data(), ElementsAre(Bytes{2}, Bytes{4}));
}

TEST_F(TransportTest, SendsAnImmediatePacketWithoutBeingServiced) {
    // The client isn't stepped after this send, so the packet has to leave within `send()` itself;
    // the wait below steps the host alone.
    join().send(Bytes{1}, {.priority = NP_IMMEDIATE, .broadcast = true});
    EXPECT_TRUE(stepUntil([&] { host.step(); }, [&] { return host.got(Data); }));
}

TEST_F(TransportTest, DeliversWhatWasSentBeforeAClose) {
    Endpoint& client = join();
    const LogCapture log;
    const Bytes largest(Transport::MAX_DATA_SIZE, 1);
    // A single byte above the limit is refused with -1, whereas the limit itself goes through, and
    // arrives although the close follows at once.
    EXPECT_EQ(host.send(Bytes(largest.size() + 1), {.broadcast = true}), -1);
    host.send(largest, {.channel = 9, .broadcast = true});
    host.closeConnection(host.remote(), true);
    ASSERT_TRUE(runUntil([&] { return client.got(DisconnectionNotification); }));
    EXPECT_TRUE(client.data() == std::vector<Bytes>{largest});

    join();
    EXPECT_EQ(host.count(NewIncomingConnection), host.packets.size()) << "the closer isn't told";
}

TEST_F(TransportTest, HoldsSendersBackWhileTooMuchWaits) {
    Endpoint& client = join();
    const size_t fitting = Transport::MAX_BACKLOG / Transport::MAX_DATA_SIZE;
    // Two packets more than the host's backlog can take.
    for (size_t i = 0; i < fitting + 2; ++i)
        client.send(Bytes(Transport::MAX_DATA_SIZE), {.reliability = NR_RELIABLE_ACK, .broadcast = true});

    // Moves the traffic of both ends but never takes packets from the host, so they pile up there.
    // `|=` services the client even when the host was busy, and the loop ends once neither has
    // anything left to do.
    const auto stepWithoutReceiving = [&] {
        for (bool busy = true; busy;) {
            busy = host.service();
            busy |= client.service();
        }
        client.step();
    };
    ASSERT_TRUE(stepUntil(stepWithoutReceiving, [&] { return client.count(ReceiptAcked) >= fitting; }));
    // One more turn gives the two surplus packets a chance to slip in. They must not: `receive()`
    // returns exactly those that fit, and taking them makes room for the rest.
    stepWithoutReceiving();
    EXPECT_EQ(host.receive().size(), fitting);
    EXPECT_TRUE(runUntil([&] { return host.count(Data) == 2; }));
}

} // namespace
} // namespace Zorvik::Test
