#pragma once

#include <cstdint>
#include <memory>

#include "platform/controller_devices.h"
#include "platform/controls_file.h"
#include "platform/joystick_device.h"

namespace avilo::tool {

// The input script's joystick: SDL's virtual joystick, read through the program's own SDL
// joystick, where the tool is built with SDL. A build without it has no joystick to offer, and
// a script that asks for one is refused.

// The joystick the program reads, and the same device's set-up side, through which the script
// changes its controls as the set-up dialog does.
struct StickReader {
    std::unique_ptr<platform::JoystickDevice> joystick;
    platform::ControllerDevices* devices = nullptr;
};

// The program's joystick with these controls in force; it also starts SDL's joystick subsystem.
// Empty when the build has no joystick.
StickReader make_virtual_stick_reader(const platform::ControlsFile& controls);

// Plugs the virtual joystick in with this many axes and buttons, as a game controller or a
// flight stick, under this name (SDL's own when null); false when it cannot be.
bool attach_virtual_stick(int axes, int buttons, bool gamepad, const char* name);
void set_virtual_stick_axis(int axis, std::int16_t value);  // SDL value, -32768 to 32767
void set_virtual_stick_button(int button, bool held);
void detach_virtual_stick();

}  // namespace avilo::tool
