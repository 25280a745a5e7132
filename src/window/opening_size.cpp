#include "window/opening_size.h"

#include <algorithm>

#include "base/logical_screen.h"

namespace avilo {
namespace {

constexpr ClientSize former_first_size = {800, 437};

// The logical screen's 640 x 350 in lowest terms; a client of whole multiples keeps the shape.
constexpr int shape_width = logical_width / 10;
constexpr int shape_height = logical_height / 10;

}  // namespace

ClientSize opening_client_size(int available_width, int available_height, int chrome_height) {
    if (available_width <= 0 || available_height <= 0) {
        return former_first_size;
    }
    // Four fifths of each side, in whole pixels; the sizes are far below the range of int.
    const int room_width = available_width / 5 * 4;
    const int room_height = available_height / 5 * 4 - std::max(chrome_height, 0);
    const int multiple = std::min(room_width / shape_width, room_height / shape_height);
    if (multiple * shape_width <= former_first_size.width) {
        return former_first_size;
    }
    return {multiple * shape_width, multiple * shape_height};
}

}  // namespace avilo
