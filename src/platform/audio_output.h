#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace avilo::platform {

// A device that plays interleaved 16-bit stereo frames as they come. Writing never waits for the
// device: its buffer holds a bounded latency, and what does not fit is dropped and counted.
class AudioOutput {
public:
    // Opens the default output at the rate; false, with the reason in error, when there is none.
    virtual bool open(std::int32_t sample_rate, std::string& error) = 0;
    virtual void close() = 0;
    // Called from the tick; neither waits nor allocates.
    virtual void write(const std::int16_t* samples, std::size_t frames) = 0;
    // How many frames a tick writes at once (frame_period_ms at the rate): the buffer then holds a
    // tick's frames and a margin whatever its latency would be. Until told, a tick of 30 ms.
    virtual void set_tick_frames(std::size_t) {}
    // While paused the device plays silence and counts no underrun (the flight is held).
    virtual void set_paused(bool paused) = 0;
    // The times the device wanted frames while playing and found too few.
    virtual std::uint64_t underruns() const = 0;
    // The frames written that did not fit in the buffer.
    virtual std::uint64_t dropped_frames() const = 0;

protected:
    ~AudioOutput() = default;
};

}  // namespace avilo::platform
