#include "platform/periodic_timer_std_thread.h"

#include <chrono>
#include <limits>

namespace avilo::platform {

ThreadTimer::~ThreadTimer() { kill_event(id_); }

std::uint32_t ThreadTimer::set_event(std::uint32_t period_ms, TimerProc proc, std::uintptr_t user) {
    // A period of 0, or one beyond what a signed period can mean, is refused as the multimedia
    // timer refuses it: no timer, id 0.
    if (period_ms == 0 || period_ms > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    if (thread_.joinable()) {
        return 0;
    }
    // Ids count up from 1 and skip 0, which means "no timer".
    id_ = next_id_++;
    if (next_id_ == 0) {
        next_id_ = 1;
    }
    running_ = true;
    const std::uint32_t id = id_;
    thread_ = std::thread([this, period_ms, proc, user, id] {
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::milliseconds(period_ms);
        auto deadline = clock::now() + period;
        for (;;) {
            {
                // Waiting on the condition lets kill_event wake the thread at once, however long
                // the period.
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait_until(lock, deadline, [this] { return !running_; });
                if (!running_) {
                    break;
                }
            }
            proc(id, 0, user, 0, 0);
            // Absolute deadlines keep the period without drift. A tick that overran is not made
            // up: the next deadline is the first one still ahead.
            deadline += period;
            const auto now = clock::now();
            if (deadline < now) {
                deadline += ((now - deadline) / period + 1) * period;
            }
        }
    });
    return id;
}

void ThreadTimer::kill_event(std::uint32_t id) {
    std::thread finished;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (id == 0 || id != id_ || !thread_.joinable()) {
            return;
        }
        running_ = false;
        finished = std::move(thread_);
        id_ = 0;
    }
    wake_.notify_all();
    // Joining waits for a callback that is running.
    finished.join();
}

}  // namespace avilo::platform
