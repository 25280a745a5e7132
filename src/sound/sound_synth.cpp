#include "sound/sound_synth.h"

#include <algorithm>
#include <array>
#include <vector>

#include "sim/truncate.h"
#include "sound/noise_source.h"
#include "sound/sine_table.h"
#include "sound/sound_voices.h"

namespace avilo {
namespace {

constexpr std::size_t history_capacity = 4096;  // steps heard, kept until their sound has arrived
constexpr std::size_t tick_capacity = max_sound_steps_per_tick + 1;  // the last step always joins

constexpr std::uint32_t noise_seed = 0x2545F491u;
constexpr std::uint32_t rough_seed = 0x9E3779B9u;

constexpr std::uint8_t thump_event = 1;
constexpr std::uint8_t crash_event = 2;

// The loudness of each voice at full volume and full loudness at the eye, as a share of the
// int16 range.
constexpr double engine_gain = 0.4;
constexpr std::array<double, 5> engine_harmonics{1.0, 0.5, 0.3, 0.2, 0.1};
constexpr double air_gain = 0.25;
constexpr double thump_gain = 0.6;
constexpr double thump_hz = 65.0;
constexpr double thump_noise = 0.3;
constexpr double thump_seconds = 0.12;  // the time its loudness takes to fall to about a third
constexpr double crash_gain = 0.9;
constexpr double crash_hz = 40.0;
constexpr double crash_seconds = 0.5;
constexpr double crash_coef = 0.17;  // the crash noise's low-pass, about 1500 Hz
constexpr double vario_gain = 0.15;
constexpr double vario_smoothing = 1.0 / (0.002 * sound_sample_rate);  // 2 ms edges, no clicks
constexpr double centre_gain = 0.70710678118654752;
constexpr double transient_floor = 1e-4;
constexpr double max_rate = 4.0;  // a source outrunning its own sound is heard at most this sharp

constexpr double decay_for(double seconds) { return 1.0 - 1.0 / (seconds * sound_sample_rate); }

// One step as heard: when it was made, when its sound reaches the eye, both in frames since the
// start, and what it made.
struct HeardStep {
    double made = 0.0;
    double arrives = 0.0;
    StepVoices voices;
    std::uint8_t events = 0;
};

// A step of the tick under way, waiting for the tick's end to learn its time.
struct TickStep {
    SoundStep step;
    std::uint64_t index = 0;
    std::uint8_t events = 0;
    bool engine_running = true;
};

double lerp(double a, double b, double u) { return a + (b - a) * u; }

StepVoices lerp(const StepVoices& a, const StepVoices& b, double u) {
    StepVoices v;
    v.engine_hz = lerp(a.engine_hz, b.engine_hz, u);
    v.engine_level = lerp(a.engine_level, b.engine_level, u);
    v.air_level = lerp(a.air_level, b.air_level, u);
    v.air_coef = lerp(a.air_coef, b.air_coef, u);
    v.left_gain = lerp(a.left_gain, b.left_gain, u);
    v.right_gain = lerp(a.right_gain, b.right_gain, u);
    return v;
}

std::uint32_t phase_step(double hz) { return static_cast<std::uint32_t>(truncate_to_int32(hz * phase_per_hz)); }

std::int16_t to_sample(double value) {
    return static_cast<std::int16_t>(truncate_to_int32(std::clamp(value, -32768.0, 32767.0)));
}

}  // namespace

struct SoundSynth::Parts {
    SoundSettings settings;
    SoundSettings next_settings;       // set since the last tick ended
    bool next_waiting = false;
    SoundSettings switch_settings;     // in force from switch_frame on
    bool switch_waiting = false;
    std::uint64_t switch_frame = 0;

    std::int64_t frames_per_tick = 48;
    std::uint64_t moves_per_frame = 0;
    std::uint64_t ended = 0;     // frames of the ended ticks
    std::uint64_t rendered = 0;  // frames written

    // The tick under way.
    std::array<TickStep, tick_capacity> tick{};
    std::size_t tick_count = 0;
    std::uint64_t tick_steps = 0;  // steps added this tick, heard or not
    std::uint64_t next_keep = 0;   // the index of the next step heard when a tick has too many
    std::uint64_t kept = 0;
    TickStep last;
    bool last_kept = false;
    std::uint8_t carried_events = 0;

    // The flight as the steps tell it.
    bool have_launches = false;
    std::uint32_t launches = 0;
    bool have_previous = false;
    SoundStep previous;
    bool engine_stopped = false;

    // The steps heard, by sequence number; the ring holds [oldest, next).
    std::vector<HeardStep> history;
    std::uint64_t oldest = 0;
    std::uint64_t next = 0;
    std::uint64_t arrived = 0;  // the steps whose sound has reached the eye
    std::uint64_t now = 0;      // the latest step made by the frame being rendered
    bool lost_unheard = false;  // steps fell out of the history before their sound arrived

    // The voices' running state.
    NoiseSource noise{noise_seed};
    NoiseSource rough{rough_seed};
    std::uint32_t engine_phase = 0;
    double air_low = 0.0;
    double air_lower = 0.0;
    double thump_level = 0.0;
    std::uint32_t thump_phase = 0;
    double crash_level = 0.0;
    double crash_low = 0.0;
    std::uint32_t crash_phase = 0;
    std::uint32_t vario_phase = 0;
    std::uint32_t beep_phase = 0;
    double vario_level = 0.0;
    double vario_hz = 0.0;

    HeardStep& at(std::uint64_t sequence) { return history[sequence % history_capacity]; }

    // The index of the step heard after `kept` of a tick of too many: the last of each of
    // max_sound_steps_per_tick equal shares.
    std::uint64_t keep_after(std::uint64_t kept_so_far) const {
        return (kept_so_far + 1) * moves_per_frame / max_sound_steps_per_tick - 1;
    }

    void silence_voices() {
        thump_level = 0.0;
        crash_level = 0.0;
        vario_level = 0.0;
    }

    void new_flight() {
        oldest = next;
        arrived = next;
        now = next;
        lost_unheard = false;
        tick_count = 0;
        last_kept = true;
        carried_events = 0;
        have_previous = false;
        engine_stopped = false;
        silence_voices();
    }

    void keep(const HeardStep& step) {
        if (next - oldest == history_capacity) {
            if (oldest >= arrived) {
                lost_unheard = true;
            }
            ++oldest;
            arrived = std::max(arrived, oldest);
            now = std::max(now, oldest);
        }
        at(next) = step;
        ++next;
    }

    void fire(std::uint8_t events) {
        if ((events & thump_event) != 0) {
            thump_level = 1.0;
            thump_phase = 0;
        }
        if ((events & crash_event) != 0) {
            crash_level = 1.0;
            crash_phase = 0;
        }
    }

    void end_tick();
    std::int16_t* render_frame(std::int16_t* out);
};

void SoundSynth::Parts::end_tick() {
    const double tick_start = static_cast<double>(ended);
    const double tick_frames = static_cast<double>(frames_per_tick);
    if (tick_steps == 0) {
        // A tick without steps holds the last state: the model stands where it was.
        if (next != oldest) {
            HeardStep held = at(next - 1);
            const double delay = held.arrives - held.made;
            held.made = tick_start + tick_frames;
            held.arrives = std::max(held.made + delay, held.arrives);
            held.events = 0;
            keep(held);
        }
    } else {
        if (!last_kept && tick_count < tick_capacity) {
            last.events = carried_events;
            tick[tick_count++] = last;
        }
        const double frames_per_step = tick_frames / static_cast<double>(tick_steps);
        for (std::size_t i = 0; i < tick_count; ++i) {
            const TickStep& step = tick[i];
            HeardStep heard;
            heard.voices = step_voices(step.step, step.engine_running);
            heard.voices.engine_hz *= 1.0 + engine_rough_pitch * rough.next_signed();
            heard.voices.engine_level *= 1.0 + engine_rough_level * rough.next_signed();
            heard.events = step.events;
            heard.made = tick_start + static_cast<double>(step.index + 1) * frames_per_step;
            heard.arrives = heard.made + heard.voices.distance / speed_of_sound * frames_per_step;
            if (next != oldest) {
                heard.arrives = std::max(heard.arrives, at(next - 1).arrives);
            }
            keep(heard);
        }
    }
    if (next_waiting) {
        switch_settings = next_settings;
        switch_waiting = true;
        switch_frame = ended;
        next_waiting = false;
    }
    ended += static_cast<std::uint64_t>(frames_per_tick);
    tick_count = 0;
    tick_steps = 0;
    kept = 0;
    next_keep = keep_after(0);
    last_kept = true;
    carried_events = 0;
}

std::int16_t* SoundSynth::Parts::render_frame(std::int16_t* out) {
    const std::uint64_t frame = rendered++;
    const double t = static_cast<double>(frame);
    if (switch_waiting && frame >= switch_frame) {
        settings = switch_settings;
        switch_waiting = false;
    }
    const double noise_value = noise.next_signed();

    // The model as the eye hears it now: the steps whose sound arrives around this frame.
    while (arrived < next && at(arrived).arrives <= t) {
        fire(at(arrived).events);
        ++arrived;
    }
    bool heard = false;
    StepVoices source;
    double rate = 1.0;  // emission time passed per frame: the Doppler factor
    if (next != oldest) {
        if (arrived == oldest) {
            if (lost_unheard) {
                source = at(oldest).voices;
                heard = true;
            }
        } else if (arrived == next) {
            source = at(next - 1).voices;
            heard = true;
        } else {
            const HeardStep& a = at(arrived - 1);
            const HeardStep& b = at(arrived);
            const double span = b.arrives - a.arrives;
            source = lerp(a.voices, b.voices, (t - a.arrives) / span);
            rate = std::min((b.made - a.made) / span, max_rate);
            heard = true;
        }
        if (arrived > oldest + 1) {
            oldest = std::min(arrived - 1, now);
            lost_unheard = false;
        }
    }

    double model = 0.0;
    if (heard) {
        if (settings.engine && source.engine_level > 0.0) {
            engine_phase += phase_step(source.engine_hz * rate);
            double tone = 0.0;
            for (std::size_t h = 0; h < engine_harmonics.size(); ++h) {
                tone += engine_harmonics[h] * sine_of_phase(engine_phase * static_cast<std::uint32_t>(h + 1));
            }
            model += engine_gain * source.engine_level * tone;
        }
        air_low += source.air_coef * (noise_value - air_low);
        air_lower += source.air_coef * (air_low - air_lower);
        if (settings.air) {
            model += air_gain * source.air_level * air_lower;
        }
    }
    if (thump_level > 0.0) {
        thump_phase += phase_step(thump_hz * rate);
        model += thump_gain * thump_level * (sine_of_phase(thump_phase) + thump_noise * noise_value);
        thump_level = thump_level > transient_floor ? thump_level * decay_for(thump_seconds) : 0.0;
    }
    if (crash_level > 0.0) {
        crash_phase += phase_step(crash_hz * rate);
        crash_low += crash_coef * (noise_value - crash_low);
        model += crash_gain * crash_level * (2.0 * crash_low + 0.5 * sine_of_phase(crash_phase));
        crash_level = crash_level > transient_floor ? crash_level * decay_for(crash_seconds) : 0.0;
    }
    double left = model * source.left_gain;
    double right = model * source.right_gain;

    // The variometer sounds at the pilot's side, from the model's telemetry: neither delayed nor
    // panned nor fading with the distance.
    double gate = 0.0;
    if (next != oldest) {
        now = std::max(now, oldest);
        while (now + 1 < next && at(now + 1).made <= t) {
            ++now;
        }
        const HeardStep& a = at(now);
        if (settings.variometer && a.voices.glider > 0.0 && a.made <= t) {
            double climb = a.voices.climb;
            if (now + 1 < next) {
                const HeardStep& b = at(now + 1);
                climb = lerp(climb, b.voices.climb, (t - a.made) / (b.made - a.made));
            }
            const VarioTone tone = vario_tone(climb);
            if (tone.hz > 0.0) {
                vario_hz = tone.hz;
                if (tone.beeps_hz > 0.0) {
                    beep_phase += phase_step(tone.beeps_hz);
                    gate = beep_phase < 2147483648u ? 1.0 : 0.0;
                } else {
                    gate = 1.0;
                }
            }
        }
    }
    vario_level += (gate - vario_level) * vario_smoothing;
    if (vario_level > transient_floor) {
        vario_phase += phase_step(vario_hz);
        const double beep = vario_gain * vario_level * sine_of_phase(vario_phase) * centre_gain;
        left += beep;
        right += beep;
    } else if (gate == 0.0) {
        vario_level = 0.0;
    }

    const double scale = 32767.0 * static_cast<double>(std::clamp(settings.volume, 0, 100)) / 100.0;
    out[0] = to_sample(left * scale);
    out[1] = to_sample(right * scale);
    return out + 2;
}

SoundSynth::SoundSynth() : parts_(new Parts) { parts_->history.resize(history_capacity); }

SoundSynth::~SoundSynth() { delete parts_; }

void SoundSynth::start(const SoundSettings& settings, std::int32_t frame_period_ms, std::int32_t moves_per_frame) {
    std::vector<HeardStep> history = std::move(parts_->history);
    *parts_ = Parts{};
    parts_->history = std::move(history);
    parts_->settings = settings;
    parts_->frames_per_tick =
        static_cast<std::int64_t>(std::max<std::int32_t>(frame_period_ms, 1)) * (sound_sample_rate / 1000);
    parts_->moves_per_frame = static_cast<std::uint64_t>(std::max<std::int32_t>(moves_per_frame, 0));
    parts_->next_keep = parts_->keep_after(0);
}

void SoundSynth::set_settings(const SoundSettings& settings) {
    parts_->next_settings = settings;
    parts_->next_waiting = true;
}

void SoundSynth::add_step(const SoundStep& step) {
    Parts& p = *parts_;
    if (!p.have_launches || step.launches != p.launches) {
        // A new flight: what was on its way to the eye of the last one is never heard.
        p.new_flight();
        p.have_launches = true;
        p.launches = step.launches;
    }
    std::uint8_t events = 0;
    if (p.have_previous) {
        if (p.previous.airborne != 0 && step.airborne == 0 && step.crashed == 0) {
            events |= thump_event;
        }
        if (p.previous.crashed == 0 && step.crashed != 0) {
            events |= crash_event;
        }
    }
    p.previous = step;
    p.have_previous = true;
    if (step.crashed != 0) {
        p.engine_stopped = true;
    }

    const std::uint64_t index = p.tick_steps++;
    const TickStep entry{step, index, static_cast<std::uint8_t>(p.carried_events | events), !p.engine_stopped};
    // A tick of more steps than it may hear hears evenly spaced ones, its last among them.
    bool heard = p.tick_count < max_sound_steps_per_tick;
    if (heard && p.moves_per_frame > static_cast<std::uint64_t>(max_sound_steps_per_tick)) {
        heard = index == p.next_keep;
    }
    if (heard) {
        p.tick[p.tick_count++] = entry;
        p.carried_events = 0;
        ++p.kept;
        p.next_keep = p.keep_after(p.kept);
        p.last_kept = true;
    } else {
        p.carried_events = entry.events;
        p.last = entry;
        p.last_kept = false;
    }
}

void SoundSynth::end_tick() { parts_->end_tick(); }

std::uint64_t SoundSynth::pending_frames() const { return parts_->ended - parts_->rendered; }

std::size_t SoundSynth::render(std::int16_t* out, std::size_t frames) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, pending_frames()));
    for (std::size_t i = 0; i < count; ++i) {
        out = parts_->render_frame(out);
    }
    return count;
}

}  // namespace avilo
