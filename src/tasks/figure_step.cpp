#include "tasks/figure_step.h"

#include <atomic>
#include <cstring>

#include "world/world.h"

namespace avilo {

StepChange step_change(const FigureStep* previous, const FigureStep& step) {
    StepChange change;
    // A launch puts the model back at its start and clears the crash but leaves airborne as it
    // was, so the first step after one may come down from a flight that is over: it is no touchdown.
    change.launched = previous == nullptr || step.launches != previous->launches;
    const std::int32_t crashed_before = change.launched ? 0 : previous->crashed;
    change.touched_down = !change.launched && previous->airborne != 0 && step.airborne == 0 && crashed_before == 0 &&
                          step.crashed == 0;
    change.crashed = crashed_before == 0 && step.crashed != 0;
    return change;
}

std::int32_t altitude_text_value(std::string_view text) {
    std::size_t at = text.find(':');
    at = at == std::string_view::npos ? 0 : at + 1;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) {
        ++at;
    }
    // Unsigned arithmetic wraps as the text's own product did, so no digit string overflows.
    std::uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

FigureStep figure_step_from_world() {
    FigureStep step;
    step.airborne = flight_state.airborne;
    step.crashed = flight_state.crashed;
    const char* text = instrument_texts.altitude_text;
    step.altitude = altitude_text_value(std::string_view(text, strnlen(text, instrument_text_size)));
    step.position = flight_state.position;
    step.launches = frame_clock.facts.launches.load(std::memory_order_relaxed);
    return step;
}

}  // namespace avilo
