#include <optional>

#include "app/frame_clock.h"
#include "app/settings.h"
#include "commands.h"
#include "platform/qt/offscreen_client.h"
#include "platform/services.h"
#include "render_outputs.h"
#include "script_player.h"
#include "start_up.h"
#include "view/drawing_surface.h"

namespace avilo::tool {

int run_render_command(const Arguments& arguments) {
    ScriptPlayer player;
    if (auto status = player.load(arguments)) {
        return *status;
    }
    platform::OffscreenClient client{arguments.width, arguments.height};
    platform::services().surface = &client.surface();
    // The colour indices are still the built-in ones, so the settings file's rule applies as is.
    set_weather(arguments.weather.c_str());
    drawing_surface.page_flip = arguments.page_flip ? 1 : 0;
    start_up(arguments);

    // The PNG and the video: each tick's frame is handed over as soon as it is presented.
    RenderOutputs outputs{arguments, client};
    std::optional<int> status = outputs.start(arguments.period_ms);
    for (std::uint32_t tick = 1; !status && tick <= arguments.ticks && tick != 0; ++tick) {
        player.before_tick(tick);
        frame_tick(arguments.moves);
        status = outputs.after_tick(tick);
    }
    const int result = status ? *status : outputs.finish();
    release_surface();
    platform::services().surface = nullptr;
    return result;
}

}  // namespace avilo::tool
