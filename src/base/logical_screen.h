#pragma once

namespace avilo {

// The screen the picture is drawn on, in logical units, whatever the size of the window or the
// picture it is stretched over.
inline constexpr int logical_width = 640;
inline constexpr int logical_height = 350;

}  // namespace avilo
