#include "platform/sample_ring.h"

#include <algorithm>
#include <cstring>

namespace avilo::platform {

namespace {

// Copies frames between the ring's storage, starting at frame index at, and a flat buffer, in
// at most two pieces where the storage wraps round.
void copy_in(std::int16_t* ring, std::size_t capacity, std::size_t at, const std::int16_t* from, std::size_t frames) {
    const std::size_t first = std::min(frames, capacity - at);
    std::memcpy(ring + at * SampleRing::channels, from, first * SampleRing::channels * sizeof(std::int16_t));
    std::memcpy(ring, from + first * SampleRing::channels, (frames - first) * SampleRing::channels * sizeof(std::int16_t));
}

void copy_out(const std::int16_t* ring, std::size_t capacity, std::size_t at, std::int16_t* to, std::size_t frames) {
    const std::size_t first = std::min(frames, capacity - at);
    std::memcpy(to, ring + at * SampleRing::channels, first * SampleRing::channels * sizeof(std::int16_t));
    std::memcpy(to + first * SampleRing::channels, ring, (frames - first) * SampleRing::channels * sizeof(std::int16_t));
}

}  // namespace

SampleRing::SampleRing(std::size_t capacity_frames)
    : capacity_(std::max<std::size_t>(capacity_frames, 1)),
      samples_(std::make_unique<std::int16_t[]>(capacity_ * channels)) {}

std::size_t SampleRing::write(const std::int16_t* samples, std::size_t frames) {
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    const std::uint64_t read = read_.load(std::memory_order_acquire);
    const std::size_t room = capacity_ - static_cast<std::size_t>(written - read);
    const std::size_t taken = std::min(frames, room);
    if (taken > 0) {
        copy_in(samples_.get(), capacity_, static_cast<std::size_t>(written % capacity_), samples, taken);
        written_.store(written + taken, std::memory_order_release);
    }
    return taken;
}

std::size_t SampleRing::read(std::int16_t* out, std::size_t frames) {
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    const std::size_t given = std::min(frames, static_cast<std::size_t>(written - read));
    if (given > 0) {
        copy_out(samples_.get(), capacity_, static_cast<std::size_t>(read % capacity_), out, given);
        read_.store(read + given, std::memory_order_release);
    }
    return given;
}

std::size_t SampleRing::size() const {
    // The reader's count first: read after the writer's, it could pass it and give a negative
    // size. A third thread may still see the writer a little ahead of the room, hence the bound.
    const std::uint64_t read = read_.load(std::memory_order_acquire);
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    return std::min(static_cast<std::size_t>(written - read), capacity_);
}

}  // namespace avilo::platform
