#pragma once

namespace avilo {

inline constexpr int instrument_text_size = 19;

// The two texts the renderer draws beside the instruments, formatted once a tick.
struct InstrumentTexts {
    char speed_text[instrument_text_size] = {};     // "speed: %3d", empty until the first tick
    char altitude_text[instrument_text_size] = {};  // "alt:   %3d"
};

}  // namespace avilo
