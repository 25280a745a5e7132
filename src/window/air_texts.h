#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "world/air_settings.h"

namespace avilo {

// The shortest text that reads back as the same number, in no locale: 5, 2.5, 0.125.
std::string number_text(double value);

// The number a field's text gives, blanks at either end aside: a finite decimal number written
// in full ("5", "-2.5", "1e-3"), else nothing.
std::optional<double> number_from_text(std::string_view text);

// The settings file's text with the section "air" holding every value of air, each under its
// key, and every other line as it was.
std::string with_air_settings(std::string_view text, const AirSettings& air);

}  // namespace avilo
