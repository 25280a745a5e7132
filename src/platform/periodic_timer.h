#pragma once

#include <cstdint>

namespace avilo::platform {

// The callback form of the periodic timer: timer id, message, user datum, two reserved values.
using TimerProc = void (*)(std::uint32_t id, std::uint32_t message, std::uintptr_t user, std::uintptr_t reserved1,
                           std::uintptr_t reserved2);

// A periodic timer of 1 ms resolution that calls its procedure on a thread of its own.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    // Returns the timer's id, or 0 when the period is refused (0 or too large) and no timer runs.
    virtual std::uint32_t set_event(std::uint32_t period_ms, TimerProc proc, std::uintptr_t user) = 0;
    // Ends the timer and waits for a callback that is running; an id of 0 does nothing.
    virtual void kill_event(std::uint32_t id) = 0;
};

}  // namespace avilo::platform
