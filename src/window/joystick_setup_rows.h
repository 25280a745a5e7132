#pragma once

#include <QString>
#include <cstdint>

#include "platform/controller_profile.h"

class QDoubleSpinBox;
class QSpinBox;
class QWidget;

namespace avilo {

// The boxes of one control's centre and the shape of its reading in the joystick set-up, in the
// controls file's units: the centre in SDL's units, whose lowest value stands for none, and the
// rest as fractions to three decimals, the low rate's lowest value standing for the rate itself.
struct ShapeRow {
    QSpinBox* centre;
    QDoubleSpinBox* deadband;
    QDoubleSpinBox* expo;
    QDoubleSpinBox* rate;
    QDoubleSpinBox* low_rate;
    QDoubleSpinBox* trim;
};

// The boxes named after the control's key in the controls file ("aileron_centre", ...).
ShapeRow make_shape_row(QWidget* owner, const QString& key);
void show_shape(const ShapeRow& row, const platform::AxisSource& source);
// The centre and the shape the boxes show, into source; its axis and travel stay.
void read_shape(const ShapeRow& row, platform::AxisSource& source);

// A button that works one of the program's functions: its name in the dialog, its key in the
// controls file, which is also its chooser's object name, and its place in the profile.
struct FunctionButton {
    const char* name;
    const char* key;
    std::int32_t platform::ControllerProfile::* member;
};

inline constexpr FunctionButton function_buttons[] = {
    {"Low rates", "low_rate_button", &platform::ControllerProfile::low_rate_button},
    {"Restart", "restart_button", &platform::ControllerProfile::restart_button},
    {"Pause", "pause_button", &platform::ControllerProfile::pause_button},
    {"Joystick on/off", "joystick_button", &platform::ControllerProfile::joystick_button},
    {"Throttle on/off", "throttle_button", &platform::ControllerProfile::throttle_button},
    {"Take over from a replay", "take_over_button", &platform::ControllerProfile::take_over_button},
};

}  // namespace avilo
