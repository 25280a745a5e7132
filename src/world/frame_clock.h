#pragma once

#include <atomic>
#include <cstdint>

namespace avilo {

// What the latest tick or command left for the window's status bar. The window reads them
// without the tick lock, so that it never reads the flight's own records while a tick writes
// them. Each is stored and read relaxed: the window shows them and acts on none.
struct FrameFacts {
    std::atomic<bool> crashed{false};
    std::atomic<bool> airborne{false};          // off the ground since the latest step
    std::atomic<std::uint32_t> launches{0};     // the launches so far: each start-up and restart adds one
    std::atomic<bool> joystick_on{false};
    std::atomic<bool> auto_zoom_on{false};
    std::atomic<std::int32_t> period_ms{0};     // the running timer's period; 0 while none runs
    std::atomic<std::int64_t> tick_micros{0};   // how long the timer's latest tick took, in microseconds
    // The air in force (flight_settings.air), as the status bar names it.
    std::atomic<double> wind_speed{0.0};
    std::atomic<double> wind_from{0.0};
    std::atomic<double> gusts{0.0};
    std::atomic<std::int32_t> thermals{0};

    FrameFacts& operator=(const FrameFacts& other);
};

// The frame clock's flags, at their program-start values.
struct FrameClock {
    // While non-zero, timer firings run no tick. Written on the window thread, read by the timer
    // thread before it takes the tick lock, hence atomic.
    std::atomic<std::int32_t> frame_paused{0};
    // While non-zero, timer firings run no tick either: the window holds the flight with itself
    // shown (the pilot's pause, a dialog open). A start of the clock leaves it as it is.
    std::atomic<std::int32_t> frame_held{0};
    std::uint32_t frame_timer_id = 0;   // 0 when no timer was created
    bool frame_clock_stopping = false;  // set once stopping has begun; guarded by tick_mutex()
    // Set by a stop before it waits for the tick lock, and looked at between the flight steps of
    // a tick without the lock, so that shut-down never waits for the rest of a long tick.
    std::atomic<bool> frame_stop_requested{false};
    FrameFacts facts;

    // Takes every flag of other, the pause flag by one atomic store, so that the whole record is
    // put back in one assignment. Meant for a clock that is not running.
    FrameClock& operator=(const FrameClock& other);
};

}  // namespace avilo
