#include "sim/truncate.h"

#include <cmath>

namespace avilo {

std::int32_t truncate_to_int32(double value) {
    // 2^63 is exact in double; anything at or past it (or NaN, which fails both tests) has no
    // 64-bit integer, and the processor's conversion would give 0x8000000000000000, whose low
    // 32 bits are 0.
    constexpr double limit = 9223372036854775808.0;
    if (!(value < limit && value >= -limit)) {
        return 0;
    }
    const auto wide = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

}  // namespace avilo
