#include "render/render_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "game/settings.h"
#include "platform/qt/offscreen_client.h"
#include "platform/services.h"
#include "render/render_outputs.h"
#include "render/video_encoder.h"
#include "run/headless_run.h"
#include "run/settings_option.h"
#include "sound/sound_settings.h"
#include "sound/sound_synth.h"
#include "view/drawing_surface.h"

namespace avilo::tool {
namespace {

// Each tick's frame is handed to the outputs as soon as it is presented; the first failure ends
// the flight.
struct RenderFlight : TickFlight {
    RenderOutputs& outputs;
    std::optional<int> status;
    bool carry_on() const { return !status; }
    bool observes_steps() const { return outputs.hears(); }
    void after_step(std::uint32_t /*tick*/, std::uint32_t /*step*/) { outputs.after_step(); }
    void after_tick(std::uint32_t tick) { status = outputs.after_tick(tick); }
};

// Whether the flight's sound fits a WAV file: ticks of period_ms (a period alone, without ticks,
// still has to give a tick's frames a count). Prints why not and returns status 2.
std::optional<int> refuse_endless_sound(std::uint32_t ticks, std::uint32_t period_ms) {
    const std::uint64_t frames_a_tick = std::uint64_t{period_ms} * (sound_sample_rate / 1000);
    const std::uint64_t frames = frames_a_tick * std::max<std::uint64_t>(ticks, 1);
    if (frames <= max_wav_frames) {
        return std::nullopt;
    }
    std::fprintf(stderr,
                 "avilo: --audio needs fewer ticks or a shorter period: %u ticks of %u ms are %llu frames, "
                 "and a WAV file holds at most %llu\n",
                 static_cast<unsigned>(ticks), static_cast<unsigned>(period_ms),
                 static_cast<unsigned long long>(frames), static_cast<unsigned long long>(max_wav_frames));
    return 2;
}

}  // namespace

// A recording is drawn as it flew: its own plane, settings, pace, picture and ticks, replayed
// as avilo fly replays it, and checked on the way.
int run_render_command(const RenderOptions& given) {
    RenderOptions options = given;
    if (auto status = read_timed_settings_option(options.flight, options.period_given, options.period_ms)) {
        return *status;
    }
    if (options.flight.has_settings_file) {
        options.sound = read_sound_settings({options.flight.settings_file});
    }
    // --audio asks for the sound whatever the file says; the file's loudness and voices stay.
    if (!options.audio_file.empty()) {
        options.sound.on = true;
    }
    if (options.flight.has_settings_file) {
        // The options given win over the file, and the file's picture is flown as the options'.
        FlightSettings& settings = options.flight.settings;
        options.weather = options.weather_given ? options.weather : settings.weather;
        options.page_flip = options.page_flip_given ? options.page_flip : settings.page_flip;
        settings.weather = options.weather;
        settings.page_flip = options.page_flip;
    }
    if (!options.video_file.empty() && options.period_ms > max_video_frame_period_ms) {
        std::fprintf(stderr, "avilo: %s: a video needs a frame period from 1 to %u ms, and the settings have "
                     "frame_period_ms %u\n", options.flight.settings_file.c_str(),
                     static_cast<unsigned>(max_video_frame_period_ms), static_cast<unsigned>(options.period_ms));
        return 2;
    }
    HeadlessRun run(options.flight);
    if (auto status = run.read_input()) {
        return *status;
    }
    options.flight.ticks = run.ticks();
    if (run.replays()) {
        // A period below 1 ms is a setting that runs no clock, which a recording may hold; it
        // has no frame rate to film at, and neither has one longer than a video's frame lasts.
        const std::int32_t period = run.recording().header.settings.frame_period_ms;
        if (period < 1 || static_cast<std::uint32_t>(period) > max_video_frame_period_ms) {
            if (!options.video_file.empty()) {
                std::fprintf(stderr,
                             "avilo: %s: a video needs a frame period from 1 to %u ms, and the recording has "
                             "frame_period_ms %d\n",
                             options.flight.input_file.c_str(), static_cast<unsigned>(max_video_frame_period_ms),
                             static_cast<int>(period));
                return 2;
            }
        }
        if (period >= 1) {
            options.period_ms = static_cast<std::uint32_t>(period);
        } else if (!options.audio_file.empty()) {
            // Sound, like a video, goes by the ticks' time, which such a period does not give.
            std::fprintf(stderr,
                         "avilo: %s: sound needs a frame period of 1 ms or more, and the recording has "
                         "frame_period_ms %d\n",
                         options.flight.input_file.c_str(), static_cast<int>(period));
            return 2;
        }
    }
    if (!options.audio_file.empty()) {
        if (auto status = refuse_endless_sound(options.flight.ticks, options.period_ms)) {
            return *status;
        }
    }
    // A --tick that the flight never reaches is known once its ticks are: the recording's or --ticks.
    if (options.out_tick > options.flight.ticks) {
        std::fprintf(stderr, "avilo: --tick %u is beyond the last tick flown, %u\n",
                     static_cast<unsigned>(options.out_tick), static_cast<unsigned>(options.flight.ticks));
        return 2;
    }
    if (auto status = run.set_up()) {
        return *status;
    }
    platform::OffscreenClient client{options.width, options.height};
    platform::services().surface = &client.surface();
    if (!run.replays()) {
        // The colour indices are still the built-in ones, so the settings file's rule applies as is.
        set_weather(options.weather.c_str());
        drawing_surface.page_flip = options.page_flip ? 1 : 0;
    }
    if (auto status = run.start()) {
        platform::services().surface = nullptr;
        return *status;
    }
    RenderOutputs outputs{options, client};
    RenderFlight flight{{}, outputs, outputs.start(options.period_ms, run.steps_per_tick())};
    run.fly(flight);
    int result = flight.status ? *flight.status : outputs.finish();
    run.finish();
    if (result == 0) {
        result = run.difference_status().value_or(0);
    }
    release_surface();
    platform::services().surface = nullptr;
    return result;
}

}  // namespace avilo::tool
