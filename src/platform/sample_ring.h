#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace avilo::platform {

// A queue of interleaved 16-bit stereo frames between one writing thread and one reading thread,
// without a lock: the tick writes, the audio device's callback reads. Its room is fixed when it
// is made and nothing allocates afterwards, so that neither side ever waits or allocates. Each
// side owns its own count of frames; the other side reads it with acquire and release, so the
// frames copied before a count moves are seen by the side that reads the count.
class SampleRing {
public:
    static constexpr std::size_t channels = 2;

    explicit SampleRing(std::size_t capacity_frames);
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    std::size_t capacity() const { return capacity_; }

    // The writer's side: copies as many of the frames as there is room for, in order, and returns
    // how many it copied.
    std::size_t write(const std::int16_t* samples, std::size_t frames);

    // The reader's side: moves up to frames of the oldest frames into out and returns how many.
    std::size_t read(std::int16_t* out, std::size_t frames);

    // The frames written and not yet read. Exact for the calling side at the moment of the call;
    // the other side can only have moved it since in its own direction.
    std::size_t size() const;

private:
    std::size_t capacity_;
    std::unique_ptr<std::int16_t[]> samples_;
    // Counts since the start, which never wrap in practice (2^64 frames); the frame at count n
    // lies at n modulo the capacity.
    std::atomic<std::uint64_t> written_{0};  // moved by the writer only
    std::atomic<std::uint64_t> read_{0};     // moved by the reader only
};

}  // namespace avilo::platform
