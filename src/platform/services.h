#pragma once

#include "platform/controller_devices.h"
#include "platform/joystick_device.h"
#include "platform/periodic_timer.h"
#include "platform/question_box.h"
#include "platform/surface.h"

namespace avilo::platform {

// The platform as the logic sees it. The program, the tool and the tests each install their
// own implementations; anything left null acts as a device that is not there: no surface draws
// nothing, no joystick fails every read, no timer refuses every period, no question box answers
// Yes.
struct Services {
    Surface* surface = nullptr;
    JoystickDevice* joystick = nullptr;
    PeriodicTimer* timer = nullptr;
    QuestionBox* question = nullptr;
    ControllerDevices* controllers = nullptr;  // for the set-up dialog; null lists no device
    void (*debug_output)(const char* text) = nullptr;  // null writes to standard error
};

Services& services();

// Convenience wrappers that apply the null rules above.
Surface& surface();
JoystickDevice& joystick();
PeriodicTimer& timer();
Answer ask_yes_no(const char* text, const char* caption, const char* detail = nullptr);
void debug_output(const char* text);

}  // namespace avilo::platform
