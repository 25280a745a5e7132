#pragma once

#include <cstdint>

#include "platform/audio_output.h"
#include "sound/sound_settings.h"
#include "sound/sound_synth.h"
#include "world/step_listener.h"

namespace avilo {

// The sound the window plays as it flies: installed as the run's step listener, it hands each
// step to the synthesiser and, after each tick, the tick's frames to the output, which never
// waits. Every call is made with the tick lock held; nothing allocates after construction.
class LiveSound final : public StepListener {
public:
    explicit LiveSound(platform::AudioOutput& output);

    // Starts the synthesiser afresh for the flight's pace (the flight settings in force).
    void start(const SoundSettings& settings, std::int32_t frame_period_ms, std::int32_t moves_per_frame);
    // New loudness and voices from the next tick on.
    void set_settings(const SoundSettings& settings);
    // While muted the flight is still heard by the synthesiser, and silence is played.
    void set_muted(bool muted);

    void step_done() override;
    void tick_done() override;

private:
    platform::AudioOutput& output_;
    SoundSynth synth_;
    bool muted_ = false;
    static constexpr int buffer_frames = 2048;
    std::int16_t buffer_[2 * buffer_frames]{};
};

}  // namespace avilo
