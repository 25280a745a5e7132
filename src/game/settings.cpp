#include "game/settings.h"

#include "base/ascii_case.h"
#include "controls/joystick.h"
#include "platform/profile_file.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr const char* settings_section = "config";

}  // namespace

void set_weather(const char* weather) {
    if (!same_ignoring_ascii_case(weather, "CLOUDY")) {
        scene_colours.sky_colour = 9;
        scene_colours.ground_colour = 10;
        scene_colours.line_colour = 0;
    }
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
    FlightSettings& flight = settings.flight;
    flight.joy_x_range = joystick_state.joy_x_range;
    flight.joy_y_range = joystick_state.joy_y_range;
    char text[settings_text_size];
    for (const SettingKey& key : flight_setting_keys) {
        switch (key.form) {
            case SettingForm::number:
                flight.*key.number =
                    platform::get_first_profile_int(settings_section, key.name, flight.*key.number, paths);
                break;
            case SettingForm::text:
                platform::get_first_profile_string(settings_section, key.name, (flight.*key.text).c_str(), text,
                                                   sizeof text, paths);
                flight.*key.text = text;
                break;
            case SettingForm::flag:
                platform::get_first_profile_string(settings_section, key.name, flight.*key.flag ? "YES" : "NO", text,
                                                   sizeof text, paths);
                flight.*key.flag = !same_ignoring_ascii_case(text, "NO");
                break;
        }
    }
    platform::get_first_profile_string(settings_section, plane_file_key, default_plane_file, settings.plane_file,
                                       sizeof settings.plane_file, paths);
    apply_flight_settings(flight);
    return settings;
}

}  // namespace avilo
