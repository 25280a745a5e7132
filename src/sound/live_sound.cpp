/*
 * Passes each flight step to the synthesiser and, once the tick ends, drains what it renders to
 * the output block by block.
 */
#include "sound/live_sound.h"

#include <cstring>

namespace avilo {

LiveSound::LiveSound(platform::AudioOutput& output) : output_(output) {}

void LiveSound::start(const SoundSettings& settings, std::int32_t frame_period_ms, std::int32_t moves_per_frame) {
    synth_.start(settings, frame_period_ms, moves_per_frame);
    // A tick's frames come to the output at once; its buffer makes room for them.
    const std::int64_t tick_frames = static_cast<std::int64_t>(frame_period_ms) * sound_sample_rate / 1000;
    // At a rate of 48000, a 50 ms period gives 2400 frames; a negative period gives 0.
    output_.set_tick_frames(tick_frames > 0 ? static_cast<std::size_t>(tick_frames) : 0);
}

void LiveSound::set_settings(const SoundSettings& settings) { synth_.set_settings(settings); }

void LiveSound::set_muted(bool muted) { muted_ = muted; }

void LiveSound::step_done() { synth_.add_step(sound_step_from_world()); }

void LiveSound::tick_done() {
    synth_.end_tick();
    while (const std::size_t frames = synth_.render(buffer_, buffer_frames)) {
        // Muting blanks the samples after rendering, so the synthesiser advances as usual and the
        // output still gets its frames.
        if (muted_) {
            std::memset(buffer_, 0, frames * 2 * sizeof(std::int16_t));
        }
        output_.write(buffer_, frames);
    }
}

}  // namespace avilo
