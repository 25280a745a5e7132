/*
 * Carries the script's joystick calls to the platform's SDL joystick: one object reads the device
 * and takes controls changes, while the remaining functions drive the virtual device it reads.
 */
#include "script/virtual_stick.h"

#include <utility>

#include "platform/sdl/joystick_device.h"

namespace avilo::tool {

StickReader make_virtual_stick_reader(const platform::ControlsFile& controls) {
    auto joystick = std::make_unique<platform::SdlJoystick>();
    joystick->set_controls(controls);
    StickReader reader;
    // Taken before the move, which leaves joystick null. This pointer owns nothing and lasts only
    // as long as reader.joystick.
    reader.devices = joystick.get();
    reader.joystick = std::move(joystick);
    return reader;
}

bool attach_virtual_stick(int axes, int buttons, bool gamepad, const char* name) {
    return platform::attach_virtual_joystick(platform::VirtualJoystickDesc{axes, buttons, gamepad, name});
}

void set_virtual_stick_axis(int axis, std::int16_t value) { platform::set_virtual_joystick_axis(axis, value); }

void set_virtual_stick_button(int button, bool held) { platform::set_virtual_joystick_button(button, held); }

void detach_virtual_stick() { platform::detach_virtual_joystick(); }

}  // namespace avilo::tool
