#pragma once

#include <cstdint>
#include <string>

#include "world/air_settings.h"

namespace avilo {

// The settings that change a flight or its picture, as a flight recording holds them: the values
// start-up read, those stored in place included. Each field's value here is the setting's default
// (the joystick ranges default to what is stored in place, which starts at these).
struct FlightSettings {
    std::int32_t moves_per_frame = 1;  // flight steps per frame tick
    std::int32_t frame_period_ms = 30;  // the timer period
    std::int32_t joy_x_range = 80;
    std::int32_t joy_y_range = 80;
    std::string weather = "CLOUDY";  // as read, which chose the colours; at most 79 characters
    bool page_flip = false;
    AirSettings air{};  // still unless the section "air" or the Air dialog says otherwise
    bool operator==(const FlightSettings&) const = default;
};

}  // namespace avilo
