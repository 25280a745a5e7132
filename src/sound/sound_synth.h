#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/sound_settings.h"
#include "sound/sound_step.h"

namespace avilo {

// The sound's frames a second; a frame is one sample for the left ear and one for the right.
inline constexpr std::int32_t sound_sample_rate = 48000;
// The speed of sound in world units a flight step: 340 m/s with a world unit of a metre and a
// step of 30 ms (the shipped frame_period_ms with one move a frame).
inline constexpr double speed_of_sound = 10.2;
// At most this many steps of one tick are heard; a tick of more hears evenly spaced ones.
inline constexpr std::int32_t max_sound_steps_per_tick = 256;

// Synthesises what the pilot hears from the flight's steps: the engine, the airflow, a
// touchdown's thump, a crash and a glider's variometer, delayed, shifted and panned as heard from
// the eye. The same steps give the same samples, bit for bit: no clock and no platform enters
// them. It allocates nothing after construction, so that a tick may feed it.
//
// Each tick lasts frame_period_ms, so it gives frame_period_ms * sound_sample_rate / 1000 frames
// (an exact whole number); its steps share them evenly in the order they were flown.
class SoundSynth {
public:
    SoundSynth();
    ~SoundSynth();
    SoundSynth(const SoundSynth&) = delete;
    SoundSynth& operator=(const SoundSynth&) = delete;

    // Starts afresh, silent, for ticks of frame_period_ms (at least 1) and moves_per_frame steps
    // (0 or more) each.
    void start(const SoundSettings& settings, std::int32_t frame_period_ms, std::int32_t moves_per_frame);
    // Takes new loudness and voices from the next tick on; the flight heard so far stays.
    void set_settings(const SoundSettings& settings);
    // After each flight step of a tick.
    void add_step(const SoundStep& step);
    // After the tick's last step: its frames become pending.
    void end_tick();
    // The frames of the ended ticks not yet rendered.
    std::uint64_t pending_frames() const;
    // Writes up to frames of the pending frames into out, interleaved left then right, and returns
    // how many it wrote. Render every pending frame before the next tick's first step.
    std::size_t render(std::int16_t* out, std::size_t frames);

    struct Parts;

private:
    Parts* parts_;  // made once by the constructor
};

}  // namespace avilo
