#pragma once

// The flight recorder: it turns what the program does into the records of a recording and
// hands them to a sink, from the start-up on.
//
// How the window records a flight (a sketch; each call on the window thread):
//
//     MySink sink;                                   // a RecordingSink: a bounded queue to a writer thread
//     FlightRecorder recorder(sink);
//     RecordingJoystick joystick(platform::joystick(), recorder);  // wraps the real device
//     platform::services().joystick = &joystick;
//     recorder.begin();                              // before the start-up
//     start_application();                           // hands the recorder its header at the end
//     ...                                            // ticks, keys, menu restarts are recorded by themselves
//     stop_frame_clock(); recorder.finish();         // at shut-down, before the surface goes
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

    // Becomes the recorder in force, before the start-up: the start-up's joystick calls are
    // held as those of tick 0 until start_up_done.
    void begin() override;

    // Once the start-up has ended (the aircraft loaded, the joystick calibrated), before the
    // first tick: the header goes to the sink, then the start-up's records and the checkpoint of
    // tick 0. start_application calls it for a recorder in force.
    void start_up_done(const RecordingHeader& header) override;

    // Ends the recording with its end record (the state now, after the ticks and what came after
    // them) and stops being the recorder in force. Takes the tick lock; no tick may be running
    // on another thread in the middle of it, so the window stops the clock first.
    void finish() override;

    // The end record of the state now, for a copy of the recording so far, which then is a whole
    // recording; the recording itself goes on. Between ticks, under the tick lock.
    FlightRecord end_record_now() const;

    // Both may be looked at without the tick lock, by a window that shows how the recording goes.
    State state() const { return state_.load(std::memory_order_relaxed); }
    std::uint32_t ticks() const { return ticks_.load(std::memory_order_relaxed); }  // whole ticks recorded
    // The recording ended because it held the most ticks a recording may (most_ticks_at).
    bool ended_at_limit() const { return at_limit_.load(std::memory_order_relaxed); }

    // What the joystick layer got (RecordingJoystick tells it).
    void caps_got(const platform::JoystickCaps& before, const platform::JoystickCaps& after);
    void position_got(int result, const platform::JoystickPosition& position);

    // A replay in force has stopped (FlightReplay tells it, under the tick lock): what is recorded
    // from here is the pilot's, and the first own input of it tells the sink (pilot_flies). The
    // first read after the stop only sets where the stick stands.
    void replay_stopped() override;

    // What the commands did, before the next tick (application.cpp tells it).
    void key_typed(unsigned int character_code) override;
    void restarted() override;
    void control_set(ControlKind control, double value) override;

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
    void leave();                         // stops being the recorder in force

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

// The joystick the program reads while it records: it passes every call to the real device and
// tells the recorder what each gave. The recorder may be idle or ended; it then ignores them.
// While a window replays, the calls go through the replay's joystick instead, which answers from
// the recording and, once the replay stops, passes them on to the real device.
class RecordingJoystick final : public platform::JoystickDevice {
public:
    RecordingJoystick(platform::JoystickDevice& device, FlightRecorder& recorder)
        : device_(device), recorder_(recorder) {}

    void get_caps(platform::JoystickCaps& caps) override;
    int get_position(platform::JoystickPosition& position) override;

    platform::JoystickDevice& device() { return device_; }
    // Under the tick lock: the joystick the calls go to, or null for the real device again.
    void read_through(platform::JoystickDevice* replay) { through_ = replay; }

private:
    platform::JoystickDevice& source() { return through_ != nullptr ? *through_ : device_; }

    platform::JoystickDevice& device_;
    platform::JoystickDevice* through_ = nullptr;
    FlightRecorder& recorder_;
};

}  // namespace avilo
