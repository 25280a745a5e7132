#include "controls/control_mapping.h"
namespace avilo { char speed_text[control_text_size]; char altitude_text[control_text_size]; void poll_controls() {} void check_joystick() {} }
