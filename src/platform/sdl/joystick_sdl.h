#pragma once

#include <cstdint>

#include "platform/joystick_device.h"

namespace avilo::platform {

// Joystick 0 on SDL2's joystick subsystem alone (no SDL video): SDL's device index 0. Each axis
// reports 0 to 65535 (SDL's value plus 32768); buttons 1 and 2 are SDL's buttons 0 and 1.
class SdlJoystick final : public JoystickDevice {
public:
    SdlJoystick();   // starts SDL's joystick subsystem without its signal handlers or event queue
    ~SdlJoystick() override;
    void get_caps(JoystickCaps& caps) override;
    int get_position(JoystickPosition& position) override;
};

// SDL's virtual joystick, standing in for a real device in tests and in the tool's scripts.
// Needs the subsystem started (an SdlJoystick exists). attach returns false when SDL refuses.
bool attach_virtual_joystick(int axes, int buttons);
void set_virtual_joystick_axis(int axis, std::int16_t value);  // SDL value, -32768 to 32767
void set_virtual_joystick_button(int button, bool held);
void detach_virtual_joystick();

}  // namespace avilo::platform
