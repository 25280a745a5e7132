#pragma once

// The flight recorder: it turns what the program does into the records of a recording and
// hands them to a sink, from the start-up on.
//
// How the window records a flight (a sketch; each call on the window thread):
//
//     MySink sink;                                   // a RecordingSink: a bounded queue to a writer thread
//     FlightRecorder recorder(sink);
//     recording_hooks.recorder = &recorder;          // the run's recorder, once, before the clock starts
//     recorder.begin();                              // before the start-up
//     start_application();                           // hands the recorder its header at the end
//     ...                                            // ticks, keys, the joystick's reads and menu
//                                                    // restarts are recorded by themselves
//     shut_down_application();                       // ends the recording, before the surface goes
//
// The recorder stays in recording_hooks for the whole run; between a finish and the next begin,
// and before the first, it records nothing. Every call of the recorder's is made with the tick
// lock held, or while no clock runs: the commands and the tick hold it already, so the recorder
// never takes it itself.
//
// The sink gets begin(header) once, outside any tick, then take(record) for every record in the
// order of the file; the writer turns them into text with recording_header_text and
// append_record_text (recording/recording_text.h). take is called inside the tick with the tick lock
// held: a sink that cannot take a record returns false, and the recorder then stops (state()
// becomes failed), so that a recording never silently lacks a record. Open plane ends the
// recording in force and begins the recorder again: the new plane has a header of its own, and
// the sink makes a file for it.
//
// The records of a tick are held until the tick ends, so a tick cut short by a stop leaves none
// of its own: the end is then the state at that tick's start, which a replay reaches too.

#include <atomic>
#include <cstdint>

#include "game/state_hash.h"
#include "platform/joystick_device.h"
#include "recording/flight_record.h"

namespace avilo {

class FlightRecorder final : public Recorder {
public:
    enum class State {
        idle,       // not begun
        starting,   // begun, the start-up under way; its joystick calls are held
        recording,  // the header has gone to the sink; ticks and events are recorded
        ended,      // finished: the end record has gone to the sink
        failed,     // the sink refused a record, or a tick held too many; nothing more is recorded
    };

    explicit FlightRecorder(RecordingSink& sink);
    ~FlightRecorder();
    FlightRecorder(const FlightRecorder&) = delete;
    FlightRecorder& operator=(const FlightRecorder&) = delete;

    // A new recording, before the start-up: the start-up's joystick calls are held as those of
    // tick 0 until start_up_done.
    void begin() override;

    // Once the start-up has ended (the aircraft loaded, the joystick calibrated), before the
    // first tick: the header goes to the sink, then the start-up's records and the checkpoint of
    // tick 0. start_application calls it for the run's recorder.
    void start_up_done(const RecordingHeader& header) override;

    // Ends the recording with its end record (the state now, after the ticks and what came after
    // them); nothing more is recorded until the next begin.
    void finish() override;

    // The end record of the state now, for a copy of the recording so far, which then is a whole
    // recording; the recording itself goes on. Between ticks, under the tick lock.
    FlightRecord end_record_now() const;

    // Both may be looked at without the tick lock, by a window that shows how the recording goes.
    State state() const { return state_.load(std::memory_order_relaxed); }
    std::uint32_t ticks() const { return ticks_.load(std::memory_order_relaxed); }  // whole ticks recorded
    // The recording ended because it held the most ticks a recording may (most_ticks_at). At a
    // moves_per_frame above most_recorded_steps that is none: it ends with the start-up, its
    // ticks() 0, and nothing of the flight after it is recorded.
    bool ended_at_limit() const { return at_limit_.load(std::memory_order_relaxed); }

    // What the joystick layer got, from the device or from a replay in force (controls/joystick.cpp
    // tells it).
    void caps_got(const platform::JoystickCaps& before, const platform::JoystickCaps& after) override;
    void position_got(int result, const platform::JoystickPosition& position) override;

    // A replay in force has stopped (FlightReplay tells it, under the tick lock): what is recorded
    // from here is the pilot's, and the first own input of it tells the sink (pilot_flies). The
    // first read after the stop only sets where the stick stands.
    void replay_stopped() override;

    // What the commands did, before the next tick (application.cpp tells it).
    void key_typed(unsigned int character_code) override;
    void restarted() override;
    void auto_zoom_switched() override;
    void air_set(const AirSettings& air) override;
    void control_set(ControlKind control, double value) override;
    void joystick_set_up() override;

    // The tick's beginning and end (frame_tick tells it).
    void tick_begins() override;
    void tick_ends() override;

private:
    static constexpr int most_held = 16;  // records held for the start-up or one tick

    FlightRecord stamped(RecordKind kind) const;
    bool takes_event();                   // a command's event can be recorded now
    void keep(const FlightRecord& record);  // to the sink, or held until the tick ends
    void push(const FlightRecord& record);
    void push_held();
    void end_with(const FlightRecords& state);
    void fail();

    RecordingSink& sink_;
    // Written with the tick lock held; atomic so that state() and ticks() need not take it.
    std::atomic<State> state_{State::idle};
    std::atomic<std::uint32_t> ticks_{0};
    std::atomic<bool> at_limit_{false};
    std::uint32_t most_ticks_ = most_recorded_ticks;  // at the header's moves_per_frame
    std::uint32_t calls_ = 0;   // the joystick layer's calls since the last tick ended
    bool in_tick_ = false;
    bool after_replay_ = false;    // a replay has stopped since begin
    bool stick_seen_ = false;      // a read has been recorded since then
    bool pilot_told_ = false;      // the sink has heard of the pilot's own input
    bool read_known_ = false;   // a read has been recorded
    bool read_ok_ = false;      // the latest read succeeded
    platform::JoystickPosition last_position_{};
    FlightRecord held_[most_held];
    int held_count_ = 0;
    FlightRecords tick_start_{};  // the flight's records when the latest tick began
};

}  // namespace avilo
