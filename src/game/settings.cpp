/*
 * Reads settings files into a Settings record and copies part of it into the program's shared
 * state. read_settings walks the header's key tables, where each row's pointer to member names the
 * field to fill, and hands the result to apply_flight_settings once every key is read. The air
 * keys take a stricter path through read_air_value, which parses the whole text or changes
 * nothing; air_value_text is its counterpart for writing. The air is only returned in the record,
 * as apply_flight_settings does not store it.
 */
#include "game/settings.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/ascii_case.h"
#include "controls/joystick.h"
#include "platform/profile_file.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr const char* settings_section = "config";

// A text of this many characters or more may have been cut by the reader, and so is no number.
constexpr std::size_t longest_air_value = settings_text_size - 2;

// from_chars takes no plus sign; the text may have one.
std::string_view without_plus(std::string_view text) {
    // "+5" becomes "5", but "+-5" stays whole, so that from_chars stops at the plus instead of
    // reading -5. A lone "+" fails the same way.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

void read_air_settings(const std::vector<std::string>& paths, AirSettings& air) {
    char text[settings_text_size];
    for (const AirSettingKey& key : air_setting_keys) {
        // An empty value and a missing key alike keep the default.
        const std::size_t length =
            platform::get_first_profile_string(air_section, key.name, "", text, sizeof text, paths);
        if (length > 0 && length <= longest_air_value) {
            read_air_value(key, std::string_view(text, length), true, air);
        }
    }
}

}  // namespace

std::optional<double> decimal_from_text(std::string_view text) {
    text = without_plus(text);
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // ptr short of the end refuses trailing characters, as in "5kt". from_chars also accepts "inf"
    // and "nan", which isfinite turns away.
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> whole_from_text(std::string_view text) {
    text = without_plus(text);
    std::int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // "2.5" stops at the point and is refused, not rounded; 2147483648 fails through ec.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string air_value_text(const AirSettingKey& key, const AirSettings& air) {
    char text[64];
    // The form must be tested first: the pointer to member of the other form is null in the table.
    const auto [ptr, ec] = key.form == AirForm::decimal ? std::to_chars(text, text + sizeof text, air.*key.decimal)
                                                        : std::to_chars(text, text + sizeof text, air.*key.whole);
    return ec == std::errc{} ? std::string(text, ptr) : std::string();
}

bool read_air_value(const AirSettingKey& key, std::string_view text, bool in_range, AirSettings& air) {
    if (key.form == AirForm::decimal) {
        const std::optional<double> value = decimal_from_text(text);
        // Both bounds are allowed: turbulence takes "1" and refuses "1.01". The field is written
        // only after this test, so a refusal leaves the air as it was.
        if (!value || (in_range && !(*value >= key.low && *value <= key.high))) {
            return false;
        }
        air.*key.decimal = *value;
        return true;
    }
    const std::optional<std::int32_t> value = whole_from_text(text);
    if (!value || (in_range && !(*value >= key.low && *value <= key.high))) {
        return false;
    }
    air.*key.whole = *value;
    return true;
}

void set_weather(const char* weather) {
    // CLOUDY writes nothing, so scene_colours keeps the values it holds.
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
    // Taken from the place where apply_flight_settings puts them, so that a file without these
    // keys stores the same ranges back.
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
                // The default points into the very string being set, so the answer goes to text
                // first and is assigned after the call.
                platform::get_first_profile_string(settings_section, key.name, (flight.*key.text).c_str(), text,
                                                   sizeof text, paths);
                flight.*key.text = text;
                break;
            case SettingForm::flag:
                platform::get_first_profile_string(settings_section, key.name, flight.*key.flag ? "YES" : "NO", text,
                                                   sizeof text, paths);
                // Any text but "NO" switches the flag on, even "0".
                flight.*key.flag = !same_ignoring_ascii_case(text, "NO");
                break;
        }
    }
    platform::get_first_profile_string(settings_section, plane_file_key, default_plane_file, settings.plane_file,
                                       sizeof settings.plane_file, paths);
    read_air_settings(paths, flight.air);
    apply_flight_settings(flight);
    return settings;
}

}  // namespace avilo
