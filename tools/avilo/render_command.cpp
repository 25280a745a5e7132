#include <cstdio>
#include <string>

#include "app/frame_clock.h"
#include "app/settings.h"
#include "commands.h"
#include "platform/qt/offscreen_client.h"
#include "platform/services.h"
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

    for (std::uint32_t tick = 1; tick <= arguments.ticks && tick != 0; ++tick) {
        player.before_tick(tick);
        frame_tick(arguments.moves);
    }

    std::string error;
    bool written = client.save_png(arguments.out_file.c_str(), error);
    release_surface();
    platform::services().surface = nullptr;
    if (!written) {
        std::fprintf(stderr, "avilo: cannot write '%s': %s\n", arguments.out_file.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace avilo::tool
