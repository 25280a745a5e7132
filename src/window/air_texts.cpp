/*
 * Turns air settings into text: single numbers, and the whole section merged into the settings
 * file's text.
 */
#include "window/air_texts.h"

#include <charconv>
#include <vector>

#include "game/settings.h"
#include "platform/ini_text.h"

namespace avilo {

std::string number_text(double value) {
    char text[32];
    // to_chars writes no closing zero, hence the end pointer below; 32 characters hold any double,
    // and 100000 comes out as the shorter 1e+05.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::string with_air_settings(std::string_view text, const AirSettings& air) {
    std::vector<platform::IniValue> values;
    for (const AirSettingKey& key : air_setting_keys) {
        values.push_back(platform::IniValue{key.name, air_value_text(key, air)});
    }
    return platform::ini_with_values(text, air_section, values);
}

}  // namespace avilo
