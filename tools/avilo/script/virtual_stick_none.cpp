/*
 * Answers for a build without a joystick: the reader is empty, which makes ScriptPlayer::load
 * refuse a script needing one.
 */
#include "script/virtual_stick.h"

namespace avilo::tool {

StickReader make_virtual_stick_reader(const platform::ControlsFile&) { return {}; }

bool attach_virtual_stick(int, int, bool, const char*) { return false; }

void set_virtual_stick_axis(int, std::int16_t) {}

void set_virtual_stick_button(int, bool) {}

void detach_virtual_stick() {}

}  // namespace avilo::tool
