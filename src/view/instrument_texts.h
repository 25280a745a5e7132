#pragma once

#include "world/world.h"

namespace avilo {

// Formats both texts from the flight state's speed and height, right after the controls are
// polled in every frame tick.
void format_instrument_texts();

}  // namespace avilo
