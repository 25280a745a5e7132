#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio_output.h"

namespace avilo::platform {

// The default output device through SDL's audio subsystem, started and quit by open and close
// alone, beside whatever else of SDL the program uses. The tick's frames go through a lock-free
// ring that the device's callback empties; the callback takes no lock of the program.
//
// The latency is bounded at both ends. At the start, and after the device found the ring empty,
// the callback plays silence until the ring holds a prebuffer (40 ms, or a tick and 10 ms when a
// tick is longer); a write fills the ring to a ceiling (60 ms, or a tick and 30 ms) and drops the
// newest frames beyond it, so that a device whose clock runs slower than the timer's cannot make
// the sound lag further and further behind the flight.
//
// Every call but the callback's comes from one thread at a time (the tick lock sees to it).
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput();
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool open(std::int32_t sample_rate, std::string& error) override;
    void close() override;
    void write(const std::int16_t* samples, std::size_t frames) override;
    void set_tick_frames(std::size_t frames) override;
    void set_paused(bool paused) override;
    std::uint64_t underruns() const override;
    std::uint64_t dropped_frames() const override;

    // The frames written that the device has not taken yet.
    std::size_t buffered_frames() const;

    struct Parts;

private:
    Parts* parts_;
};

}  // namespace avilo::platform
