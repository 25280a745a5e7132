#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/periodic_timer.h"

namespace avilo::platform {

// A periodic timer on a std::thread of its own that sleeps until absolute deadlines, so the
// period is kept without drift. One timer at a time is enough for the program.
class ThreadTimer final : public PeriodicTimer {
public:
    ~ThreadTimer() override;
    std::uint32_t set_event(std::uint32_t period_ms, TimerProc proc, std::uintptr_t user) override;
    void kill_event(std::uint32_t id) override;

private:
    std::mutex mutex_;
    std::thread thread_;
    std::condition_variable wake_;
    bool running_ = false;  // guarded by mutex_
    std::uint32_t id_ = 0;
    std::uint32_t next_id_ = 1;
};

}  // namespace avilo::platform
