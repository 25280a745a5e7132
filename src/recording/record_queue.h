#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace avilo {

// A bounded queue of plain records from one producer thread (the tick) to one consumer thread
// (a writer), without locks and without allocating: push and pop are a copy and an atomic store
// each. A push into a full queue fails and leaves the queue as it was, so the producer can tell.
template <class Record, std::size_t Capacity>
class RecordQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
    bool push(const Record& record) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity) {
            return false;
        }
        slots_[tail & (Capacity - 1)] = record;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    bool pop(Record& record) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) {
            return false;
        }
        record = slots_[head & (Capacity - 1)];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    bool empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }

private:
    std::array<Record, Capacity> slots_{};
    alignas(64) std::atomic<std::size_t> head_{0};  // the next record to pop; the consumer's
    alignas(64) std::atomic<std::size_t> tail_{0};  // the next slot to fill; the producer's
};

}  // namespace avilo
