/*
 * Copies a clock and its status-bar facts field by field, because atomics cannot be copy-assigned
 * and so the structs get no usable assignment by default.
 */
#include "world/frame_clock.h"

namespace avilo {

// A field added to the struct needs a line here too, or an assignment would leave its old value.
FrameFacts& FrameFacts::operator=(const FrameFacts& other) {
    constexpr auto relaxed = std::memory_order_relaxed;
    crashed.store(other.crashed.load(relaxed), relaxed);
    airborne.store(other.airborne.load(relaxed), relaxed);
    launches.store(other.launches.load(relaxed), relaxed);
    joystick_on.store(other.joystick_on.load(relaxed), relaxed);
    auto_zoom_on.store(other.auto_zoom_on.load(relaxed), relaxed);
    period_ms.store(other.period_ms.load(relaxed), relaxed);
    tick_micros.store(other.tick_micros.load(relaxed), relaxed);
    wind_speed.store(other.wind_speed.load(relaxed), relaxed);
    wind_from.store(other.wind_from.load(relaxed), relaxed);
    gusts.store(other.gusts.load(relaxed), relaxed);
    thermals.store(other.thermals.load(relaxed), relaxed);
    return *this;
}

// Only the single stores are atomic, not the whole copy; frame_timer_id and frame_clock_stopping
// are plain, so no other thread may touch them meanwhile.
FrameClock& FrameClock::operator=(const FrameClock& other) {
    frame_paused.store(other.frame_paused.load());
    frame_held.store(other.frame_held.load());
    frame_timer_id = other.frame_timer_id;
    frame_clock_stopping = other.frame_clock_stopping;
    frame_stop_requested.store(other.frame_stop_requested.load());
    facts = other.facts;
    return *this;
}

}  // namespace avilo
