#pragma once

#include <cstdint>
#include <string_view>

#include "world/vector3.h"

namespace avilo {

// What the figures of a flight take from the flight after one flight step: the columns of
// avilo fly's row that they are counted from, and the launches, which that row does not show.
struct FigureStep {
    std::int32_t airborne = 0;   // flight_state.airborne after the step
    std::int32_t crashed = 0;    // flight_state.crashed after the step
    std::int32_t altitude = 0;   // the number the altitude text shows
    std::uint32_t launches = 0;  // frame_clock.facts.launches: a change is a launch or a restart before the step
    Vector3 position{};          // flight_state.position after the step, world units
};

// What a step did, told from the step before it (none before the flight's first step).
struct StepChange {
    bool launched = false;      // the first step, or a launch or a restart came before it
    bool touched_down = false;  // airborne went from 1 to 0 with no crash before or at the step
    bool crashed = false;       // crashed went from 0 to 1
};
StepChange step_change(const FigureStep* previous, const FigureStep& step);

// The number an altitude text ("alt:   %3d") shows: the whole number after its word, read
// with the wrap-around of 32-bit arithmetic as the text was written; 0 for a text without one.
std::int32_t altitude_text_value(std::string_view text);

// The step the flight's records hold now, read after a flight step with the tick lock held.
FigureStep figure_step_from_world();

}  // namespace avilo
