#pragma once

#include <cstdint>
#include <string>

namespace avilo {

// The settings that change a flight or its picture, as a flight recording holds them: the values
// start-up read, those stored in place included.
struct FlightSettings {
    std::int32_t moves_per_frame = 1;
    std::int32_t frame_period_ms = 30;
    std::int32_t joy_x_range = 80;
    std::int32_t joy_y_range = 80;
    std::string weather = "CLOUDY";  // at most settings_text_size - 1 characters
    bool page_flip = false;
    bool operator==(const FlightSettings&) const = default;
};

}  // namespace avilo
