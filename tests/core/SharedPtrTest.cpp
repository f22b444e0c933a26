/*
 * Checks the counting behind SharedPtr and WeakPtr by watching when objects die. Each Node adds to
 * the fixture's death counter in its destructor, so a case can tell an early, late or missing
 * destruction from the number alone. The log capture shows which misuse is reported and that
 * ordinary use stays silent. The last case runs two threads against each other, which is why the
 * counter is atomic.
 */
#include "core/SharedPtr.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

namespace Zorvik::Test {
namespace {

struct Node : zRefBase {
    explicit Node(std::atomic<int>& deaths) : deaths(deaths) {}
    ~Node() override {
        ++deaths;
        // A strong pointer made from an object that is being destroyed must come out empty, or its
        // release would destroy the object again.
        EXPECT_FALSE(SharedPtr<Node>(this));
    }

    std::atomic<int>& deaths;
    SharedPtr<Node> next;
};

struct SharedPtrTest : testing::Test {
    SharedPtr<Node> makeNode() { return makeShared<Node>(deaths); }

    std::atomic<int> deaths = 0;
    LogCapture log;
};

TEST_F(SharedPtrTest, LastStrongReferenceDestroysTheObject) {
    SharedPtr<Node> node = makeNode();
    SharedPtr<zRefBase> base = node.get();
    const WeakPtr<Node> weak = node;
    EXPECT_EQ(node.useCount(), 2u);
    // Strong references count among the weak ones too: two strong and one weak make 3.
    EXPECT_EQ(getRefCount(node.get())->weakCount(), 3u);

    node = nullptr;
    EXPECT_EQ(weak.lock(), staticCast<Node>(base));
    EXPECT_EQ(deaths, 0);
    base.reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(weak.get());
    EXPECT_FALSE(weak.lock());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SharedPtrTest, AssignmentMayComeFromTheObjectItReleases) {
    SharedPtr<Node> node = makeNode();
    node->next = makeNode();
    node->next->next = makeNode();
    // The source of the assignment lies inside the node being released. The second node must be
    // secured before the first one dies, otherwise it would go too and deaths would be 2.
    node = node->next;
    EXPECT_EQ(deaths, 1);
    node = std::move(node->next);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(node.useCount(), 1u);
}

TEST_F(SharedPtrTest, WeakHandleLeavesAnUnsharedObjectAlone) {
    auto* node = new Node(deaths);
    EXPECT_FALSE(WeakPtr<Node>(node).lock());
    // detach() gives up the pointer without lowering the count and adopt() takes it without
    // raising it, so the count stays 1.
    const SharedPtr<Node> owner = SharedPtr<Node>::adopt(SharedPtr<Node>(node).detach());
    EXPECT_EQ(owner.useCount(), 1u);
    EXPECT_EQ(deaths, 0);

    auto* neverShared = new zRefBase;
    const WeakPtr<zRefBase> weak = neverShared;
    delete neverShared;
    EXPECT_TRUE(weak.expired());
}

TEST_F(SharedPtrTest, HoldsAnUncountedObjectThroughAnyBase) {
    struct First {
        int first = 1;
    };
    struct Second {
        SharedPtr<Node> node;
    };
    // First takes up space ahead of Second, so a pointer to Second isn't the address of the whole
    // object, and no virtual destructor helps to find it.
    struct Both : First, Second {};

    SharedPtr<Second> second = makeShared<Both>();
    second->node = makeNode();
    const WeakPtr<Second> weak = second;
    second.reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SharedPtrTest, HighCountsAreReportedOnceAndDoNotWrap) {
    const SharedPtr<Node> node = makeNode();
    // With node itself that makes 32767 references. The next one brings the strong and the weak
    // count to 32768, with one message for each, and 70001 is past what 16 bits hold.
    std::vector<SharedPtr<Node>> copies(32766, node);
    EXPECT_TRUE(log.isEmpty());
    copies.push_back(node);
    EXPECT_EQ(log.errors(), LogCapture::Lines(2, "Refcount dangerously high!"));
    copies.resize(70000, node);
    EXPECT_EQ(node.useCount(), 70001u);
    copies.clear();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(SharedPtrTest, MisuseIsReported) {
    EXPECT_EQ(SharedPtr<Node>().operator->(), nullptr);

    struct Holder : zRefBase {
        uint64_t padding = 0;
        // These pointers lie just ahead of the embedded object, where they must not pass for its
        // reference count.
        const void* notAHeader[2] = {this, this};
        zRefBase embedded;
    };
    std::ignore = getRefCount(&makeShared<Holder>()->embedded);
    EXPECT_EQ(log.errors(), (LogCapture::Lines{"Cannot dereference smartpointer: Contained pointer is NULL",
                                               "Possible memory corruption!"}));
}

TEST_F(SharedPtrTest, LockingRacesTheLastRelease) {
    constexpr int ROUNDS = 500;
    std::barrier together(2);
    WeakPtr<Node> weak;
    std::jthread locker([&] {
        for (int round = 0; round < ROUNDS; ++round) {
            together.arrive_and_wait();
            for (int attempt = 0; attempt < 200; ++attempt) {
                if (const SharedPtr<Node> held = weak.lock()) {
                    // While the node is held it can't have died, so the counter shows just the
                    // earlier rounds' deaths.
                    EXPECT_EQ(held->deaths, round);
                }
            }
            // Both sides meet twice a round: first when weak is set, then when no lock is held, so
            // that weak can be assigned again without a race.
            together.arrive_and_wait();
        }
    });
    for (int round = 0; round < ROUNDS; ++round) {
        SharedPtr<Node> node = makeNode();
        weak = node;
        together.arrive_and_wait();
        node.reset();
        together.arrive_and_wait();
    }
    EXPECT_EQ(deaths, ROUNDS);
}

} // namespace
} // namespace Zorvik::Test
