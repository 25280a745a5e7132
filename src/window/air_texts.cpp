#include "window/air_texts.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/ini_text.h"

namespace avilo {

std::string number_text(double value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::optional<double> number_from_text(std::string_view text) {
    text = platform::ini_trimmed(text);
    // A leading plus is written often enough by hand, though from_chars takes none.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string with_air_settings(std::string_view text, const AirSettings& air) {
    const platform::IniValue values[] = {
        {"wind_speed", number_text(air.wind_speed)},
        {"wind_from", number_text(air.wind_from)},
        {"gusts", number_text(air.gusts)},
        {"turbulence", number_text(air.turbulence)},
        {"thermals", std::to_string(air.thermals)},
        {"thermal_strength", number_text(air.thermal_strength)},
        {"thermal_size", number_text(air.thermal_size)},
        {"air_seed", std::to_string(air.air_seed)},
    };
    return platform::ini_with_values(text, "air", values);
}

}  // namespace avilo
