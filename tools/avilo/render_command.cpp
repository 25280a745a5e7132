#include <cstdio>
#include <string>
#include <string_view>

#include "app/frame_clock.h"
#include "commands.h"
#include "platform/offscreen_client.h"
#include "platform/services.h"
#include "script_player.h"
#include "start_up.h"
#include "view/drawing_surface.h"

namespace avilo::tool {
namespace {

// The settings file's comparison: letters A to Z match in either case, nothing else is folded.
bool same_ignoring_letter_case(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

// The colour indices of the two kinds of weather.
void set_weather(std::string_view weather) {
    if (same_ignoring_letter_case(weather, "CLOUDY")) {
        sky_colour = 7;
        ground_colour = 7;
        line_colour = 8;
    } else {
        sky_colour = 9;
        ground_colour = 10;
        line_colour = 0;
    }
}

}  // namespace

int run_render_command(const Arguments& arguments) {
    ScriptPlayer player;
    if (auto status = player.load(arguments)) {
        return *status;
    }
    platform::OffscreenClient client{arguments.width, arguments.height};
    platform::services().surface = &client.surface();
    set_weather(arguments.weather);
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
