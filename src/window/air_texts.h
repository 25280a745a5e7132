#pragma once

#include <string>
#include <string_view>

#include "world/air_settings.h"

namespace avilo {

// The shortest text that reads back as the same number, in no locale: 5, 2.5, 0.125.
std::string number_text(double value);

// The settings file's text with the section "air" holding every value of air, each under its
// key as the settings reader reads it, and every other line as it was.
std::string with_air_settings(std::string_view text, const AirSettings& air);

}  // namespace avilo
