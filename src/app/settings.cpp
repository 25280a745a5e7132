/*
 * Reads the config section and spreads its values over two places: plane file, timing and weather
 * text go back in Settings, while colours, page flipping and joystick ranges go straight into the
 * global records. flight_settings_in_force joins both halves again, so it has to be called while
 * the records still hold what was read. apply_flight_settings stores the global half from such a
 * joined set.
 */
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
    // The loop stops at the shorter text's end, so the texts match only if both end there: "NO"
    // against "NOPE" compares the terminator with 'P' and fails.
    return *a == *b;
}

}  // namespace

void set_weather(const char* weather) {
    // "CLOUDY" stores nothing, so the colours stay as they were; the grey scene shows if the
    // records still hold their initial values.
    if (!same_text_ignoring_case(weather, "CLOUDY")) {
        scene_colours.sky_colour = 9;
        scene_colours.ground_colour = 10;
        scene_colours.line_colour = 0;
    }
}

FlightSettings flight_settings_in_force(const Settings& settings) {
    FlightSettings flight;
    flight.moves_per_frame = settings.moves_per_frame;
    flight.frame_period_ms = settings.frame_period_ms;
    flight.joy_x_range = joystick_state.joy_x_range;
    flight.joy_y_range = joystick_state.joy_y_range;
    flight.weather = settings.weather;
    // Any value but 0 counts as on, and apply_flight_settings writes it back as 1.
    flight.page_flip = drawing_surface.page_flip != 0;
    return flight;
}

void apply_flight_settings(const FlightSettings& settings) {
    set_weather(settings.weather.c_str());
    drawing_surface.page_flip = settings.page_flip ? 1 : 0;
    joystick_state.joy_x_range = settings.joy_x_range;
    joystick_state.joy_y_range = settings.joy_y_range;
}

Settings read_settings(const std::string& path) { return read_settings(std::vector<std::string>{path}); }

Settings read_settings(const std::vector<std::string>& paths) {
    Settings settings{};
    platform::get_first_profile_string(settings_section, "weather", "CLOUDY", settings.weather,
                                       sizeof settings.weather, paths);
    set_weather(settings.weather);

    char text[settings_text_size];
    platform::get_first_profile_string(settings_section, "page_flip", "NO", text, sizeof text, paths);
    // Only "NO", in either case, turns flipping off; "YES", "0" or an empty text all turn it on.
    drawing_surface.page_flip = same_text_ignoring_case(text, "NO") ? 0 : 1;

    platform::get_first_profile_string(settings_section, "plane_file", "trner486.pla", settings.plane_file,
                                       sizeof settings.plane_file, paths);
    settings.moves_per_frame = platform::get_first_profile_int(settings_section, "moves_per_frame", 1, paths);
    settings.frame_period_ms = platform::get_first_profile_int(settings_section, "frame_period_ms", 30, paths);
    JoystickState& j = joystick_state;
    // The range in force serves as the default, so a file without the key leaves it unchanged.
    // Calibration uses these ranges, which is why it comes after this read.
    j.joy_x_range = platform::get_first_profile_int(settings_section, "joy_x_range", j.joy_x_range, paths);
    j.joy_y_range = platform::get_first_profile_int(settings_section, "joy_y_range", j.joy_y_range, paths);
    return settings;
}

}  // namespace avilo
