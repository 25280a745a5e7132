#pragma once

#include <cstdint>

namespace avilo {

// The sine of a phase held as an unsigned 32-bit turn (2^32 is a whole turn), from a table of
// 4096 steps with linear interpolation between them: exact to about 3e-7, the same on every
// machine, since the table is made at compile time with additions and multiplications only.
double sine_of_phase(std::uint32_t phase);

// Phase steps a sample for one hertz at 48000 samples a second.
inline constexpr double phase_per_hz = 4294967296.0 / 48000.0;

}  // namespace avilo
