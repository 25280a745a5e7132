#include "sound/sound_synth.h"

#include <algorithm>
#include <cstring>

namespace avilo {

// A silent stand-in that keeps the frame counts; the voices come later.
struct SoundSynth::Parts {
    std::int32_t frames_per_tick = 0;
    std::uint64_t pending = 0;
};

SoundSynth::SoundSynth() : parts_(new Parts) {}

SoundSynth::~SoundSynth() { delete parts_; }

void SoundSynth::start(const SoundSettings&, std::int32_t frame_period_ms, std::int32_t) {
    parts_->frames_per_tick = std::max<std::int32_t>(frame_period_ms, 1) * (sound_sample_rate / 1000);
    parts_->pending = 0;
}

void SoundSynth::set_settings(const SoundSettings&) {}

void SoundSynth::add_step(const SoundStep&) {}

void SoundSynth::end_tick() { parts_->pending += static_cast<std::uint64_t>(parts_->frames_per_tick); }

std::uint64_t SoundSynth::pending_frames() const { return parts_->pending; }

std::size_t SoundSynth::render(std::int16_t* out, std::size_t frames) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, parts_->pending));
    std::memset(out, 0, count * 2 * sizeof(std::int16_t));
    parts_->pending -= count;
    return count;
}

}  // namespace avilo
