#pragma once

#include <string>

namespace avilo::testing {

// Every byte value once, in order: a file that is no text at all.
inline std::string bytes_0_to_255() {
    std::string text;
    for (int b = 0; b < 256; ++b) {
        text += static_cast<char>(b);
    }
    return text;
}

}  // namespace avilo::testing
