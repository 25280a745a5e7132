#pragma once

namespace avilo {

// The training aid of View > Show thermals: at each thermal of the air a faint ring on the drawn
// ground, its core's radius, and a column over its centre. Nothing while the aid is off.
void draw_thermal_markers();

}  // namespace avilo
