#pragma once

namespace avilo {

// The client area's size in pixels.
struct ClientSize {
    int width;
    int height;
};

// The client area the window opens with on a screen whose available area is the given size, with
// chrome_height pixels of menu and status bar above and below it: the largest multiple of the
// logical screen's 64:35 shape whose window fits within four fifths of the available area. A
// screen that is unknown (any side 0 or below) or too small for more than the former first size,
// 800 x 437, gets that size, so that the window opens as it always did there.
ClientSize opening_client_size(int available_width, int available_height, int chrome_height);

}  // namespace avilo
