#pragma once

// The replay of a recording: the same start-up, the recorded events through the real commands
// at their tick boundaries, the joystick layer given back its recorded results, and every
// checkpoint compared with the state the replay reaches.
//
// How a program replays a recording (the avilo tool does it so):
//
//     Recording recording;                       // from parse_recording or RecordingParser
//     FlightReplay replay(recording);
//     replay.install();                          // the replay in force: the tick and the joystick layer ask it
//     replay.start_up();                         // the settings, the plane from its bytes, the load
//     for (std::uint32_t t = 1; t <= replay.ticks() && !replay.first_difference(); ++t) {
//         frame_tick(replay.steps_per_tick());   // events before the tick, the check after it
//     }
//     replay.finish();                           // the events after the last tick, the end's check
//     if (auto tick = replay.first_difference()) { /* "The replay differs ... at tick *tick" */ }
//
// A window instead calls install() and start_up() on its thread with the tick lock held, then
// starts its clock with recording.header.settings.frame_period_ms and steps_per_tick(); each
// timer tick then plays itself, and the tick after the last one first does what finish() does.
// The window looks at first_difference() and running() when it likes, without the lock; stop()
// (under the lock) hands the flight to the pilot at once.
//
// A checkpoint that does not match, or a joystick call that the recording did not make at that
// place, is a difference at that tick; the replay goes on, and first_difference() keeps the
// earliest. After the end, or after stop(), the replay applies nothing more and answers no
// joystick call: the device answers again, so the pilot flies on from that state. Both tell a
// recorder in force (replay_stopped), which records the replay anew.
//
// Every call but the destructor is made with the tick lock held, or while no clock runs.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/joystick_device.h"
#include "recording/recording_reader.h"

namespace avilo {

class FlightReplay final : public Replay {
public:
    explicit FlightReplay(const Recording& recording);  // which must outlive the replay
    ~FlightReplay();  // is no longer the replay in force
    FlightReplay(const FlightReplay&) = delete;
    FlightReplay& operator=(const FlightReplay&) = delete;

    // Becomes the replay in force: the tick tells it when it begins and ends, and while it runs
    // it answers the joystick layer's calls.
    void install();

    // The start-up of the recording, on the records at their program-start values: the header's
    // settings, the aircraft set up from the header's bytes (no file is read), the load sequence
    // and the calibration, then the check of tick 0.
    void start_up();

    std::uint32_t ticks() const { return recording_.ticks(); }
    std::uint32_t steps_per_tick() const;  // moves_per_frame, where below 0 none

    // Called by frame_tick: the recorded events before the tick; after it, its check.
    void tick_begins() override;
    void tick_ends() override;

    // After the last tick: the events that followed it, and the end's check.
    void finish();

    // No more events and checks; the device answers the joystick layer again.
    void stop() override;

    bool answers_stick() const override { return running_.load(std::memory_order_relaxed); }
    void replay_caps(platform::JoystickCaps& caps) override;
    int replay_position(platform::JoystickPosition& position) override;

    bool running() const { return running_.load(std::memory_order_relaxed); }
    std::optional<std::uint32_t> first_difference() const;
    // The checkpoints compared with the state so far, the end not counted; for a reader that
    // holds the tick lock or runs no clock.
    std::uint32_t checkpoints_compared() const { return checkpoints_compared_; }

private:
    const FlightRecord* next_call(RecordKind kind);  // the record of this call, if the recording has one
    void apply_events(std::uint32_t tick);
    void calls_done(std::uint32_t tick);             // every recorded call up to the tick was made
    void check(const FlightRecord& record);
    void differs(std::uint32_t tick);

    const Recording& recording_;
    std::atomic<bool> running_{false};  // written with the tick lock held, read by a window without
    std::uint32_t next_tick_ = 0;       // the tick that comes next
    std::size_t next_event_ = 0;        // the next record of events and checks
    std::size_t next_device_ = 0;       // the next record for a joystick call
    std::uint32_t calls_ = 0;           // the joystick layer's calls since the last tick ended
    bool read_ok_ = false;              // the latest recorded read
    platform::JoystickPosition position_{};
    std::uint32_t checkpoints_compared_ = 0;
    std::atomic<std::int64_t> first_difference_{-1};  // the earliest tick that differs, -1 for none
};

}  // namespace avilo
