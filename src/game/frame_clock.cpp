#include "game/frame_clock.h"

#include <chrono>

#include "controls/control_mapping.h"
#include "platform/services.h"
#include "sim/flight_step.h"
#include "view/camera.h"
#include "view/frame_renderer.h"
#include "view/instrument_texts.h"
#include "view/scene_projection.h"
#include "world/recording_hooks.h"
#include "world/world.h"

namespace avilo {

std::mutex& tick_mutex() {
    static std::mutex mutex;
    return mutex;
}

TickLock::TickLock() { tick_mutex().lock(); }

TickLock::~TickLock() { tick_mutex().unlock(); }

void publish_frame_facts() {
    FrameFacts& facts = frame_clock.facts;
    facts.crashed.store(flight_state.crashed != 0, std::memory_order_relaxed);
    facts.airborne.store(flight_state.airborne != 0, std::memory_order_relaxed);
    facts.joystick_on.store(aircraft_params.joystick_enabled != 0, std::memory_order_relaxed);
    facts.auto_zoom_on.store(auto_zoom.on != 0, std::memory_order_relaxed);
    const AirSettings& air = flight_settings.air;
    facts.wind_speed.store(air.wind_speed, std::memory_order_relaxed);
    facts.wind_from.store(air.wind_from, std::memory_order_relaxed);
    facts.gusts.store(air.gusts, std::memory_order_relaxed);
    facts.thermals.store(air.thermals, std::memory_order_relaxed);
}

void frame_tick(std::uint32_t step_count, StepObserver after_step, void* context) {
    // A replay's events come before the tick, so that a recorder sees them as a command's.
    if (recording_hooks.replay != nullptr) {
        recording_hooks.replay->tick_begins();
    }
    if (recording_hooks.recorder != nullptr) {
        recording_hooks.recorder->tick_begins();
    }
    poll_controls();
    format_instrument_texts();
    for (std::uint32_t counter = step_count; counter-- != 0;) {
        // Relaxed: the flag carries no data, and the stop takes the tick lock afterwards.
        if (frame_clock.frame_stop_requested.load(std::memory_order_relaxed)) {
            return;
        }
        flight_step();
        auto_zoom_step();
        project_scene();
        if (after_step != nullptr) {
            after_step(step_count - counter, context);
        }
        if (world.run.step_listener != nullptr) {
            world.run.step_listener->step_done();
        }
    }
    render_frame();
    publish_frame_facts();
    if (world.run.step_listener != nullptr) {
        world.run.step_listener->tick_done();
    }
    if (recording_hooks.recorder != nullptr) {
        recording_hooks.recorder->tick_ends();
    }
    if (recording_hooks.replay != nullptr) {
        recording_hooks.replay->tick_ends();
    }
}

void frame_timer_proc(std::uint32_t, std::uint32_t, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    if (frame_clock.frame_paused.load() != 0 || frame_clock.frame_held.load() != 0) {
        return;
    }
    // The flags are looked at again under the lock: a minimise or a stop that took the lock
    // while this firing waited for it must still keep the tick from running.
    const TickLock lock;
    if (frame_clock.frame_paused.load() != 0 || frame_clock.frame_held.load() != 0 ||
        frame_clock.frame_clock_stopping) {
        return;
    }
    using clock = std::chrono::steady_clock;
    const clock::time_point began = clock::now();
    frame_tick(static_cast<std::uint32_t>(user));
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - began);
    frame_clock.facts.tick_micros.store(took.count(), std::memory_order_relaxed);
}

void start_frame_clock(std::int32_t period_ms, std::int32_t step_count) {
    {
        // A stop leaves the clock paused and stopping; a clock started again must tick.
        const TickLock lock;
        frame_clock.frame_paused.store(0);
        frame_clock.frame_clock_stopping = false;
        frame_clock.frame_stop_requested.store(false);
    }
    // A negative step count runs no steps, silently, as every other odd setting is taken
    // without a message; handed on unsigned it would make a tick of four thousand million steps.
    const std::uint32_t steps = step_count < 0 ? 0u : static_cast<std::uint32_t>(step_count);
    // A negative period is refused as the platform refuses 0: no timer, and nothing ever ticks.
    if (period_ms <= 0) {
        frame_clock.frame_timer_id = 0;
    } else {
        frame_clock.frame_timer_id =
            platform::timer().set_event(static_cast<std::uint32_t>(period_ms), frame_timer_proc, steps);
    }
    frame_clock.facts.period_ms.store(frame_clock.frame_timer_id != 0 ? period_ms : 0, std::memory_order_relaxed);
}

void stop_frame_clock() {
    // Before the lock, which a running tick holds until it sees the request.
    frame_clock.frame_stop_requested.store(true);
    {
        const TickLock lock;
        frame_clock.frame_paused.store(1);
        frame_clock.frame_clock_stopping = true;
    }
    // The timer is killed without the lock: killing joins the timer thread, which may be waiting
    // for the lock in a firing that then sees the stop and returns. A tick already running
    // finishes before the kill returns, and none runs afterwards.
    platform::timer().kill_event(frame_clock.frame_timer_id);
    frame_clock.facts.period_ms.store(0, std::memory_order_relaxed);
}

}  // namespace avilo
