#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// How an air setting is written: a decimal number (C locale: "5", "2.5", "-90") or a whole one.
enum class AirForm : std::uint8_t { decimal, whole };

// One setting of the air: its key in the settings file's section "air", which is also its word in
// a recording's air lines, its form, the values the settings file may give it and where
// AirSettings holds it.
struct AirSettingKey {
    const char* name;
    AirForm form;
    double low;   // the least value a settings file may give, and the greatest
    double high;
    double AirSettings::*decimal = nullptr;      // a decimal's field
    std::int32_t AirSettings::*whole = nullptr;  // a whole number's field
};

inline constexpr const char* air_section = "air";

// Every air setting, in the order of a recording's air line. The settings reader, the recording's
// writer and reader and the tool's usage text go by this one table; a dialog that sets the air
// keeps to its ranges. A value outside its range reads as no value at all.
inline constexpr AirSettingKey air_setting_keys[] = {
    {"wind_speed", AirForm::decimal, 0.0, 1000.0, &AirSettings::wind_speed},
    {"wind_from", AirForm::decimal, -360.0, 360.0, &AirSettings::wind_from},
    {"gusts", AirForm::decimal, 0.0, 1000.0, &AirSettings::gusts},
    {"turbulence", AirForm::decimal, 0.0, 1.0, &AirSettings::turbulence},
    {"thermals", AirForm::whole, 0.0, static_cast<double>(max_thermals), nullptr, &AirSettings::thermals},
    {"thermal_strength", AirForm::decimal, 0.0, 1000.0, &AirSettings::thermal_strength},
    {"thermal_size", AirForm::decimal, 1.0, 10000.0, &AirSettings::thermal_size},
    {"air_seed", AirForm::whole, -2147483648.0, 2147483647.0, nullptr, &AirSettings::air_seed},
};

// A decimal number as the whole of the text: an optional sign, digits with an optional point and
// an optional exponent, read in the C locale whatever the process's locale; nothing for any other
// text and for a number beyond a double's range.
std::optional<double> decimal_from_text(std::string_view text);

// A whole number of 32 bits as the whole of the text: an optional sign and decimal digits.
std::optional<std::int32_t> whole_from_text(std::string_view text);

// The key's value in the air, as text that reads back to the same value: the shortest decimal
// that does, in the C locale ("5", "2.5", "0.1").
std::string air_value_text(const AirSettingKey& key, const AirSettings& air);

// Reads the key's value from its text into the air: false, and the air as it was, when the text
// is no number of the key's form. With in_range, a value outside the key's range is none either.
bool read_air_value(const AirSettingKey& key, std::string_view text, bool in_range, AirSettings& air);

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

// Reads every key of flight_setting_keys and plane_file, and of air_setting_keys in the section
// "air" (an air value that cannot be read, or lies outside its key's range, keeps its default),
// then stores the flight settings in place
// as apply_flight_settings does (the colours, the page flipping, the joystick ranges). A key that
// no file has keeps its default; the joystick ranges keep what is stored in place. Each key is
// taken from the first of the files that has it (settings_file_paths() gives the program's).
Settings read_settings(const std::vector<std::string>& paths);
Settings read_settings(const std::string& path);

}  // namespace avilo
