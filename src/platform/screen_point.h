#pragma once

#include <cstdint>

namespace avilo {

// A point of the 640 by 350 logical screen: x to the right, y downwards.
struct ScreenPoint {
    std::int32_t x;
    std::int32_t y;
};

}  // namespace avilo
