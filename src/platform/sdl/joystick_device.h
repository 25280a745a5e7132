#pragma once

#include <cstdint>

#include "platform/controller_devices.h"
#include "platform/joystick_device.h"

namespace avilo::platform {

// Joystick 0 on SDL2's joystick and game-controller subsystems alone (no SDL video). The device
// in use is the one the controls name ([controls] device= and its index among the devices with
// that GUID), else the first in SDL's order with a section of its own, else SDL's device 0; it is
// chosen again whenever the number of devices changes or the device in use goes. It is read
// through its profile (platform/controls_file.h) for its place among the devices of its GUID
// and the plane that flies: with the identity profile each axis reports 0 to 65535 (SDL's value
// plus 32768) and buttons 1 and 2 are SDL's buttons 0 and 1. A game controller is read through
// SDL's mapping. The controls are shared by every instance and last until the last one goes.
//
// Throttle safety: a device with a set-up, and any device that comes into use after the first
// choice (plugged in later, or chosen again after set_controls), reads its throttle closed until
// the stick has been within 5 % of its closed end once; so does it after arm_throttle_safety. A
// device without a set-up at its first choice is never held, also when it comes back. With a
// failsafe in its profile, the device in use that goes is answered for, with the throttle closed
// and the surfaces centred, until a device comes into use again.
class SdlJoystick final : public JoystickDevice, public ControllerDevices {
public:
    SdlJoystick();   // starts SDL's subsystems without their signal handlers or event queue
    ~SdlJoystick() override;
    void get_caps(JoystickCaps& caps) override;
    int get_position(JoystickPosition& position) override;

    std::vector<ControllerInfo> list_controllers() override;
    std::int32_t controller_in_use() override;
    bool read_controller(std::int32_t instance, ControllerInputs& inputs) override;
    ControlsFile controls() override;
    void set_controls(const ControlsFile& controls) override;
    void set_plane(const std::string& plane_file_name) override;
    void arm_throttle_safety() override;
    ControllerStatus controller_status() override;
};

// SDL's virtual joystick, standing in for a real device in tests and in the tool's scripts.
// Needs the subsystem started (an SdlJoystick exists). attach returns false when SDL refuses or
// the virtual joystick of these functions is attached already.
bool attach_virtual_joystick(int axes, int buttons);  // a flight stick, as SDL names it

// A virtual device of one's choice: a game controller (with SDL's usual 6 axes and 15 buttons it
// gets SDL's standard mapping) or a flight stick. SDL makes a virtual device's GUID from its name
// and kind, so devices with another name are other devices.
struct VirtualJoystickDesc {
    int axes = 3;
    int buttons = 2;
    bool gamepad = false;
    const char* name = nullptr;  // SDL's default name when null
};
bool attach_virtual_joystick(const VirtualJoystickDesc& desc);

void set_virtual_joystick_axis(int axis, std::int16_t value);  // SDL value, -32768 to 32767
void set_virtual_joystick_button(int button, bool held);
void detach_virtual_joystick();

// Virtual devices by handle, as many at once as SDL allows, beside the one of the functions
// above. attach returns the new device's handle, 0 or more, or -1 when SDL refuses; a handle
// that is not attached is ignored.
int attach_virtual_device(const VirtualJoystickDesc& desc);
void set_virtual_device_axis(int handle, int axis, std::int16_t value);
void set_virtual_device_button(int handle, int button, bool held);
void detach_virtual_device(int handle);

}  // namespace avilo::platform
