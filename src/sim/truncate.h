#pragma once

#include <cstdint>

namespace avilo {

// The one conversion from double to a 32-bit integer. It truncates toward zero and keeps the
// low 32 bits of the value truncated to 64 bits, the way the processor's own conversion does;
// an infinite or undefined value, or one beyond the 64-bit range, gives 0. It never invokes
// undefined behaviour.
std::int32_t truncate_to_int32(double value);

}  // namespace avilo
