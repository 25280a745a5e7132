#pragma once

#include <cstdint>
#include <mutex>

#include "world/world.h"

namespace avilo {

// The one lock that serialises a whole tick against every command of the window thread.
std::mutex& tick_mutex();

// Holds tick_mutex() for its scope. It is taken once, by the command or the tick: what they call
// (the recorder, the replay, the joystick layer) works under it and takes no lock of its own.
class TickLock {
public:
    TickLock();
    ~TickLock();
    TickLock(const TickLock&) = delete;
    TickLock& operator=(const TickLock&) = delete;
};

// Called after each flight step of a tick with the step's number (from 1) and a context.
using StepObserver = void (*)(std::uint32_t step, void* context);

// Publishes whether the model has crashed and whether the joystick is on into frame_clock.facts.
// Called with the tick lock held, at the end of every tick and of every command that can change
// either; it neither allocates nor waits.
void publish_frame_facts();

// One frame: poll the controls, format the instrument texts, step_count flight steps each
// followed by the scene projection, render. An observer, where given, sees the state and the
// projected scene after every step (the avilo tool writes a row there); the program gives none.
// A stop request ends the tick after the current step, without rendering. A replay and a flight
// recorder in force (world/recording_hooks.h) are told when the tick begins and when it has ended;
// a tick that a stop cut short never ends for them.
void frame_tick(std::uint32_t step_count, StepObserver after_step = nullptr, void* context = nullptr);

// The timer's callback: runs a tick with the user datum as step count unless paused or stopped,
// and publishes how long the tick took.
void frame_timer_proc(std::uint32_t id, std::uint32_t message, std::uintptr_t user, std::uintptr_t reserved1,
                      std::uintptr_t reserved2);

// Starts the periodic timer, neither paused nor stopping, also after a stop. A negative step count
// is treated as 0. The facts get the period, or 0 when no timer could be made.
void start_frame_clock(std::int32_t period_ms, std::int32_t step_count);

// Pauses, ends the timer and waits for a running tick, which it interrupts after its current
// flight step; no tick starts afterwards.
void stop_frame_clock();

}  // namespace avilo
