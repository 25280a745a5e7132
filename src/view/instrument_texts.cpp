#include "view/instrument_texts.h"

#include <cstdint>
#include <cstdio>

#include "base/ground_contact.h"
#include "sim/truncate.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr std::int32_t altitude_step = 5;  // the altitude text counts in fives

// a * b with the wrap-around of 32-bit machine arithmetic: the height is not bounded, and a
// signed overflow must not be undefined.
std::int32_t wrapping_product(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace

void format_instrument_texts() {
    InstrumentTexts& texts = instrument_texts;
    // Each integer has at most 11 characters, so both texts fit their 19 bytes.
    std::snprintf(texts.speed_text, sizeof texts.speed_text, "speed: %3d",
                  truncate_to_int32(flight_state.speed * 100.0));
    const std::int32_t height =
        truncate_to_int32(static_cast<double>(flight_state.position.z) + above_ground_offset);
    std::snprintf(texts.altitude_text, sizeof texts.altitude_text, "alt:   %3d",
                  wrapping_product(altitude_step, height));
}

}  // namespace avilo
