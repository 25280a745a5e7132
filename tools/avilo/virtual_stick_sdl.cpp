/*
 * Passes the script's joystick calls on to the platform's SDL joystick. The reader and the virtual
 * device are separate: the caller owns the reader, while attach and detach act on the device
 * through free functions.
 */
#include "platform/sdl/joystick_sdl.h"
#include "virtual_stick.h"

namespace avilo::tool {

std::unique_ptr<platform::JoystickDevice> make_virtual_stick_reader() {
    return std::make_unique<platform::SdlJoystick>();
}

bool attach_virtual_stick(int axes, int buttons) { return platform::attach_virtual_joystick(axes, buttons); }

void set_virtual_stick_axis(int axis, std::int16_t value) { platform::set_virtual_joystick_axis(axis, value); }

void set_virtual_stick_button(int button, bool held) { platform::set_virtual_joystick_button(button, held); }

void detach_virtual_stick() { platform::detach_virtual_joystick(); }

}  // namespace avilo::tool
