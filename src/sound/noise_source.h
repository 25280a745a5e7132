#pragma once

#include <cstdint>

namespace avilo {

// A xorshift generator of 32 bits: the sound's noise and roughness, the same from the same seed
// on every machine.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}

    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // A value evenly spread over [-1, 1).
    double next_signed() {
        return static_cast<double>(static_cast<std::int32_t>(next())) * (1.0 / 2147483648.0);
    }

private:
    std::uint32_t state_;
};

}  // namespace avilo
