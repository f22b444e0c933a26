#pragma once

#include <atomic>
#include <thread>
#include <utility>

namespace Zorvik {

/// A FIFO that any number of threads push to and one thread pops from.
template <class T>
class LockFreeQueue {
public:
    LockFreeQueue() = default;
    LockFreeQueue(const LockFreeQueue&) = delete;
    LockFreeQueue& operator=(const LockFreeQueue&) = delete;

    ~LockFreeQueue() {
        while (head)
            delete std::exchange(head, head->next.load(std::memory_order_acquire));
    }

    void push(T value) {
        auto* node = new Node{nullptr, std::move(value)};
        // The consumer frees a node only once it has a successor, so the previous tail lives until it is linked.
        tail.exchange(node, std::memory_order_acq_rel)->next.store(node, std::memory_order_release);
    }

    /// Moves the oldest value out. False when every completed push has been popped.
    bool tryPop(T& value) {
        Node* next = nullptr;
        while (!(next = head->next.load(std::memory_order_acquire))) {
            if (tail.load(std::memory_order_acquire) == head)
                return false;
            // A producer is between its two steps, and later pushes may be complete behind it.
            std::this_thread::yield();
        }
        delete std::exchange(head, next);
        value = std::exchange(next->value, T{});
        return true;
    }

private:
    struct Node {
        std::atomic<Node*> next = nullptr;
        T value{};
    };

    Node* head = new Node; ///< Holds no value. The oldest one is in the node after it.
    std::atomic<Node*> tail = head;
};

} // namespace Zorvik
