#pragma once

#include <cstdint>

namespace avilo::platform {

// Which device, read with which profile, a record describes: a number the backend changes
// whenever the device in use or its profile changes, so that the joystick layer can tell when
// its calibration no longer fits. 0 when the backend does not tell devices apart, or for none.
using JoystickDeviceId = std::uint32_t;

// Capabilities of joystick 0: the range of each axis and how many axes it has.
struct JoystickCaps {
    std::uint32_t x_min, x_max;
    std::uint32_t y_min, y_max;
    std::uint32_t z_min, z_max;
    std::uint32_t num_axes;
    JoystickDeviceId device = 0;  // the device these capabilities belong to
};

inline constexpr std::uint32_t joystick_button1 = 1;  // bit of JoystickPosition::buttons
inline constexpr std::uint32_t joystick_button2 = 2;

struct JoystickPosition {
    std::uint32_t x, y, z;   // raw axis positions within the capabilities' ranges
    std::uint32_t buttons;   // joystick_button1 | joystick_button2 while held
    JoystickDeviceId device = 0;  // the device that was read
};

class JoystickDevice {
public:
    virtual ~JoystickDevice() = default;
    // Fills caps; a device that is absent leaves it untouched (the result is not examined).
    virtual void get_caps(JoystickCaps& caps) = 0;
    // 0 when joystick 0 was read, non-zero when it is absent or gone.
    virtual int get_position(JoystickPosition& position) = 0;
};

}  // namespace avilo::platform
