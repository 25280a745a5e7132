#include <cstdio>
#include <optional>

#include "app/flight_replay.h"
#include "app/frame_clock.h"
#include "app/settings.h"
#include "cli/commands.h"
#include "platform/qt/offscreen_client.h"
#include "platform/services.h"
#include "render/render_outputs.h"
#include "run/start_up.h"
#include "script/script_file.h"
#include "script/script_player.h"
#include "view/drawing_surface.h"

namespace avilo::tool {
namespace {

// A --tick that the flight never reaches, known once its ticks are: the recording's or --ticks.
int refuse_tick_beyond(const Arguments& arguments) {
    std::fprintf(stderr, "avilo: --tick %u is beyond the last tick flown, %u\n", static_cast<unsigned>(arguments.out_tick),
                 static_cast<unsigned>(arguments.ticks));
    return 2;
}

// The ticks through the outputs: each tick's frame is handed over as soon as it is presented.
template <typename BeforeTick>
int render_ticks(const Arguments& arguments, platform::OffscreenClient& client, std::uint32_t steps,
                 BeforeTick before_tick) {
    RenderOutputs outputs{arguments, client};
    std::optional<int> status = outputs.start(arguments.period_ms);
    for (std::uint32_t tick = 1; !status && tick <= arguments.ticks && tick != 0; ++tick) {
        before_tick(tick);
        frame_tick(steps);
        status = outputs.after_tick(tick);
    }
    return status ? *status : outputs.finish();
}

// A recording is drawn as it flew: its own plane, settings, pace, picture and ticks, replayed
// as avilo fly replays it, and checked on the way.
int render_recording(const Arguments& given, const Recording& recording) {
    if (auto status = refuse_options_beside_recording(given)) {
        return *status;
    }
    FlightReplay replay(recording);
    Arguments arguments = given;
    arguments.ticks = replay.ticks();
    arguments.period_ms = static_cast<std::uint32_t>(recording.header.settings.frame_period_ms);
    if (arguments.out_tick > arguments.ticks) {
        return refuse_tick_beyond(arguments);
    }
    platform::OffscreenClient client{arguments.width, arguments.height};
    platform::services().surface = &client.surface();
    replay.install();
    replay.start_up();
    int result = render_ticks(arguments, client, replay.steps_per_tick(), [](std::uint32_t) {});
    replay.finish();
    if (auto tick = replay.first_difference(); tick && result == 0) {
        std::fprintf(stderr, "avilo: %s: The replay differs from the recording at tick %u\n",
                     arguments.input_file.c_str(), static_cast<unsigned>(*tick));
        result = 3;
    }
    release_surface();
    platform::services().surface = nullptr;
    return result;
}

}  // namespace

int run_render_command(const Arguments& arguments) {
    FlightInput input;
    if (auto status = load_flight_input(arguments, input)) {
        return *status;
    }
    if (input.is_recording) {
        return render_recording(arguments, input.recording);
    }
    if (arguments.out_tick > arguments.ticks) {
        return refuse_tick_beyond(arguments);
    }
    ScriptPlayer player;
    if (auto status = player.load(arguments, std::move(input.script))) {
        return *status;
    }
    platform::OffscreenClient client{arguments.width, arguments.height};
    platform::services().surface = &client.surface();
    // The colour indices are still the built-in ones, so the settings file's rule applies as is.
    set_weather(arguments.weather.c_str());
    drawing_surface.page_flip = arguments.page_flip ? 1 : 0;
    start_up(arguments);
    const int result = render_ticks(arguments, client, arguments.moves,
                                    [&player](std::uint32_t tick) { player.before_tick(tick); });
    release_surface();
    platform::services().surface = nullptr;
    return result;
}

}  // namespace avilo::tool
