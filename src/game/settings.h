#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/world.h"

namespace avilo {

inline constexpr int settings_text_size = 80;

// How a setting is read from the settings file and written in a recording's header.
enum class SettingForm : std::uint8_t {
    number,  // a whole number as the platform reads one
    text,    // a text cut to settings_text_size - 1 characters
    flag,    // off only for the text "NO" (the letters A to Z in either case); 0 or 1 in a recording
};

// One flight setting: its key in the settings file's section "config", which is also its word in
// a recording's header, how it is read and where FlightSettings holds it.
struct SettingKey {
    const char* name;
    SettingForm form;
    std::int32_t FlightSettings::*number = nullptr;  // a number's field
    std::string FlightSettings::*text = nullptr;     // a text's field
    bool FlightSettings::*flag = nullptr;            // a flag's field
};

// Every flight setting, in the order of a recording's header. The settings reader, the
// recording's writer and reader and the tool's usage text all go by this one table.
inline constexpr SettingKey flight_setting_keys[] = {
    {"moves_per_frame", SettingForm::number, &FlightSettings::moves_per_frame},
    {"frame_period_ms", SettingForm::number, &FlightSettings::frame_period_ms},
    {"joy_x_range", SettingForm::number, &FlightSettings::joy_x_range},
    {"joy_y_range", SettingForm::number, &FlightSettings::joy_y_range},
    {"weather", SettingForm::text, nullptr, &FlightSettings::weather},
    {"page_flip", SettingForm::flag, nullptr, nullptr, &FlightSettings::page_flip},
};

// The one setting of the section beside them: which plane file to fly, a text.
inline constexpr const char* plane_file_key = "plane_file";
inline constexpr const char* default_plane_file = "trner486.pla";

// What the settings file hands to start-up: the plane file and the flight settings, which
// read_settings has also stored in place.
struct Settings {
    char plane_file[settings_text_size];  // the plane file's name, cut to 79 characters
    FlightSettings flight;
};

// Stores the settings as read_settings stores what it reads: the colours from the weather, the
// page flipping and the joystick ranges. The timing is the caller's.
void apply_flight_settings(const FlightSettings& settings);

// Chooses the three colour indices from a weather text: "CLOUDY" (letters A to Z in either
// case) keeps the built-in grey scene, anything else gives the blue sky over green ground.
void set_weather(const char* weather);

// Reads every key of flight_setting_keys and plane_file, then stores the flight settings in place
// as apply_flight_settings does (the colours, the page flipping, the joystick ranges). A key that
// no file has keeps its default; the joystick ranges keep what is stored in place. Each key is
// taken from the first of the files that has it (settings_file_paths() gives the program's).
Settings read_settings(const std::vector<std::string>& paths);
Settings read_settings(const std::string& path);

}  // namespace avilo
