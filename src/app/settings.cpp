#include "app/settings.h"

#include "controls/joystick.h"
#include "platform/profile_file.h"
#include "view/drawing_surface.h"
#include "view/scene_colours.h"

namespace avilo {
namespace {

constexpr const char* settings_section = "config";

// Equal texts when only the letters A to Z are folded; no other character changes case.
bool same_text_ignoring_case(const char* a, const char* b) {
    const auto folded = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (folded(*a) != folded(*b)) {
            return false;
        }
    }
    return *a == *b;
}

}  // namespace

void set_weather(const char* weather) {
    if (!same_text_ignoring_case(weather, "CLOUDY")) {
        scene_colours.sky_colour = 9;
        scene_colours.ground_colour = 10;
        scene_colours.line_colour = 0;
    }
}

Settings read_settings(const std::string& path) { return read_settings(std::vector<std::string>{path}); }

Settings read_settings(const std::vector<std::string>& paths) {
    char text[settings_text_size];

    platform::get_first_profile_string(settings_section, "weather", "CLOUDY", text, sizeof text, paths);
    set_weather(text);

    platform::get_first_profile_string(settings_section, "page_flip", "NO", text, sizeof text, paths);
    drawing_surface.page_flip = same_text_ignoring_case(text, "NO") ? 0 : 1;

    Settings settings{};
    platform::get_first_profile_string(settings_section, "plane_file", "trner486.pla", settings.plane_file,
                                       sizeof settings.plane_file, paths);
    settings.moves_per_frame = platform::get_first_profile_int(settings_section, "moves_per_frame", 1, paths);
    settings.frame_period_ms = platform::get_first_profile_int(settings_section, "frame_period_ms", 30, paths);
    JoystickState& j = joystick_state;
    j.joy_x_range = platform::get_first_profile_int(settings_section, "joy_x_range", j.joy_x_range, paths);
    j.joy_y_range = platform::get_first_profile_int(settings_section, "joy_y_range", j.joy_y_range, paths);
    return settings;
}

}  // namespace avilo
