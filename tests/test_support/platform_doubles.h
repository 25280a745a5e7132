#pragma once

#include <string>

#include "platform/joystick_device.h"
#include "platform/question_box.h"

namespace avilo::testing {

// A joystick whose capabilities and position the test sets; attached says whether reads succeed.
class ScriptedJoystick final : public platform::JoystickDevice {
public:
    platform::JoystickCaps caps{0, 65535, 0, 65535, 0, 65535, 3};
    platform::JoystickPosition position{32768, 32768, 32768, 0};
    bool attached = true;
    int reads = 0;

    void get_caps(platform::JoystickCaps& out) override;
    int get_position(platform::JoystickPosition& out) override;
};

// A question box that answers itself and remembers what it was asked.
class AnsweringQuestion final : public platform::QuestionBox {
public:
    platform::Answer answer = platform::Answer::yes;
    int asked = 0;
    std::string text;
    std::string caption;
    std::string detail;  // empty when asked without one

    platform::Answer ask_yes_no(const char* text, const char* caption) override;
    platform::Answer ask_yes_no_with_detail(const char* text, const char* caption, const char* detail) override;
};

// Puts every module-level record back to its program-start value and removes every installed
// platform service, so each test starts as the program does.
void reset_program_state();

}  // namespace avilo::testing
