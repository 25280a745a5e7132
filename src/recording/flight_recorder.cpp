/*
 * Turns what the tick, the commands and the joystick layer report into numbered records for the
 * sink. Commands pass takes_event and go out at once, while joystick results go through keep,
 * which holds them during the start-up and inside a tick until start_up_done or tick_ends sends
 * them ahead of the checkpoint. state_ governs all of it: push lets records through in
 * State::recording alone, and a refused record or a full hold turns it to failed. stamped works
 * out a record's tick from state_ and ticks_, so the order in which those two change matters.
 */
#include "recording/flight_recorder.h"

#include <cstring>

#include "game/frame_clock.h"
#include "world/recording_hooks.h"

namespace avilo {
namespace {

// caps_got is given no result code, so a call that left the capabilities as they were counts as
// one that got nothing.
bool same_caps(const platform::JoystickCaps& a, const platform::JoystickCaps& b) {
    return a.x_min == b.x_min && a.x_max == b.x_max && a.y_min == b.y_min && a.y_max == b.y_max &&
           a.z_min == b.z_min && a.z_max == b.z_max && a.num_axes == b.num_axes && a.device == b.device;
}

bool same_position(const platform::JoystickPosition& a, const platform::JoystickPosition& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.buttons == b.buttons && a.device == b.device;
}

// The texts are copied by the size of the destination, so the source arrays must be at least that
// long.
FinalState final_state_of(const FlightRecords& state) {
    FinalState s{};
    s.position = state.flight_state.position;
    s.velocity = state.flight_state.velocity;
    s.speed = state.flight_state.speed;
    s.elevator = state.flight_state.elevator;
    s.aileron = state.flight_state.aileron;
    s.throttle = state.flight_state.throttle;
    s.view_scale = state.aircraft_params.view_scale;
    s.airborne = state.flight_state.airborne;
    s.crashed = state.flight_state.crashed;
    std::memcpy(s.speed_text, state.instrument_texts.speed_text, sizeof s.speed_text);
    std::memcpy(s.altitude_text, state.instrument_texts.altitude_text, sizeof s.altitude_text);
    return s;
}

}  // namespace

FlightRecorder::FlightRecorder(RecordingSink& sink) : sink_(sink) {}

FlightRecorder::~FlightRecorder() {
    // A recorder that goes is no longer one the tick may tell.
    const TickLock lock;
    if (recording_hooks.recorder == this) {
        recording_hooks.recorder = nullptr;
    }
}

// last_position_ keeps its old value, which stays unused until the next good read because
// read_known_ is false. most_ticks_ waits for start_up_done, where the header's moves_per_frame is
// known.
void FlightRecorder::begin() {
    state_ = State::starting;
    ticks_.store(0, std::memory_order_relaxed);
    at_limit_.store(false, std::memory_order_relaxed);
    calls_ = 0;
    in_tick_ = false;
    read_known_ = false;
    held_count_ = 0;
    after_replay_ = false;
    stick_seen_ = false;
    pilot_told_ = false;
}

void FlightRecorder::start_up_done(const RecordingHeader& header) {
    if (state_ != State::starting) {
        return;
    }
    sink_.begin(header);
    most_ticks_ = most_ticks_at(header.settings.moves_per_frame);
    // push drops whatever comes outside State::recording, so the state changes before the held
    // records go out. Those were stamped while starting and keep tick 0.
    state_ = State::recording;
    push_held();
    calls_ = 0;
    FlightRecord checkpoint = stamped(RecordKind::checkpoint);
    // stamped already counts towards tick 1 here.
    checkpoint.tick = 0;
    checkpoint.hash = state_hash();
    push(checkpoint);
    // A single tick flies more steps than a recording may: the recording ends with the start-up,
    // since a reader would refuse anything of tick 1.
    if (state_ == State::recording && most_ticks_ == 0) {
        at_limit_.store(true, std::memory_order_relaxed);
        finish();
    }
}

void FlightRecorder::finish() {
    if (state_ == State::recording) {
        // In mid-tick the world may be half moved, so the state saved at the tick's start is the
        // end.
        if (in_tick_) {
            end_with(tick_start_);
        } else {
            end_with(world.flight);
        }
    }
    if (state_ == State::starting) {
        // No header went out, so no end record is sent either.
        state_ = State::ended;
    }
}

FlightRecord FlightRecorder::end_record_now() const {
    FlightRecord end = stamped(RecordKind::end);
    end.tick = ticks_.load(std::memory_order_relaxed);
    end.hash = state_hash();
    end.final_state = final_state_of(world.flight);
    return end;
}

// After 5 whole ticks, a key typed between ticks and a read inside the next one both get 6.
// Checkpoints and end records belong to a finished tick, so their callers set tick again.
FlightRecord FlightRecorder::stamped(RecordKind kind) const {
    FlightRecord record;
    record.kind = kind;
    // Before the tick that comes next, or in it; the start-up's are those of tick 0.
    record.tick = state_ == State::starting ? 0 : ticks() + 1;
    return record;
}

void FlightRecorder::caps_got(const platform::JoystickCaps& before, const platform::JoystickCaps& after) {
    if (state_ != State::starting && state_ != State::recording) {
        return;
    }
    FlightRecord record = stamped(RecordKind::caps);
    record.call = ++calls_;
    record.succeeded = !same_caps(before, after);
    record.caps = after;
    keep(record);
}

void FlightRecorder::position_got(int result, const platform::JoystickPosition& position) {
    if (state_ != State::starting && state_ != State::recording) {
        return;
    }
    // A repeated read is counted though it gets no record: if the third read of a tick is the
    // first to differ, its record says call 3, and the replay knows that the two before it gave
    // the old result.
    ++calls_;
    const bool ok = result == 0;
    // A failed read has no position to compare, so a run of failures gives one record.
    const bool changed = !read_known_ || ok != read_ok_ || (ok && !same_position(position, last_position_));
    if (!changed) {
        return;
    }
    // The notes say what the reads show: a device that came, another one, or one that went.
    if (ok && (!read_known_ || !read_ok_ || position.device != last_position_.device)) {
        keep(stamped(RecordKind::plug));
    } else if (!ok && read_known_ && read_ok_) {
        keep(stamped(RecordKind::unplug));
    }
    read_known_ = true;
    read_ok_ = ok;
    if (ok) {
        last_position_ = position;
    }
    FlightRecord record = stamped(RecordKind::read);
    record.call = calls_;
    record.succeeded = ok;
    record.position = ok ? position : platform::JoystickPosition{};
    keep(record);
}

// Says yes between the ticks of a running recording. fail leaves State::failed, so a command
// during the start-up falls out at the next test.
bool FlightRecorder::takes_event() {
    if (state_ == State::starting) {
        // A command in the middle of the start-up cannot be replayed in its place.
        fail();
    }
    if (state_ != State::recording) {
        return false;
    }
    if (in_tick_) {
        // The tick was cut short: the recording ends where it began.
        end_with(tick_start_);
        return false;
    }
    return true;
}

void FlightRecorder::key_typed(unsigned int character_code) {
    if (takes_event()) {
        FlightRecord record = stamped(RecordKind::key);
        record.character = static_cast<std::uint8_t>(character_code & 0xFFu);
        push(record);
    }
}

void FlightRecorder::restarted() {
    if (takes_event()) {
        push(stamped(RecordKind::restart));
    }
}

void FlightRecorder::air_set(const AirSettings& air) {
    if (takes_event()) {
        FlightRecord record = stamped(RecordKind::air);
        record.air = air;
        push(record);
    }
}

void FlightRecorder::auto_zoom_switched() {
    if (takes_event()) {
        push(stamped(RecordKind::auto_zoom));
    }
}

void FlightRecorder::control_set(ControlKind control, double value) {
    if (takes_event()) {
        FlightRecord record = stamped(RecordKind::control);
        record.control = control;
        record.value = value;
        push(record);
    }
}

void FlightRecorder::joystick_set_up() {
    if (takes_event()) {
        push(stamped(RecordKind::joystick_setup));
    }
}

void FlightRecorder::tick_begins() {
    if (state_ == State::starting) {
        fail();
    }
    if (state_ != State::recording) {
        return;
    }
    // The tick before began and did not end, so the recording closes at that tick's start.
    if (in_tick_) {
        end_with(tick_start_);
        return;
    }
    in_tick_ = true;
    tick_start_ = world.flight;
}

void FlightRecorder::tick_ends() {
    if (state_ != State::recording || !in_tick_) {
        return;
    }
    in_tick_ = false;
    const std::uint32_t done = ticks() + 1;
    ticks_.store(done, std::memory_order_relaxed);
    // The held records go before the checkpoint of their tick; a refused one turns state_ to
    // failed, hence the tests of state_ below.
    push_held();
    calls_ = 0;
    if (state_ == State::recording && done % checkpoint_interval == 0) {
        FlightRecord checkpoint = stamped(RecordKind::checkpoint);
        // ticks_ already counts this tick, so stamped gives done + 1.
        checkpoint.tick = done;
        checkpoint.hash = state_hash();
        push(checkpoint);
    }
    // A reader would refuse the next tick's events: those of tick 2^31, or past the most flight
    // steps a recording flies.
    if (state_ == State::recording && done == most_ticks_) {
        at_limit_.store(true, std::memory_order_relaxed);
        finish();
    }
}

void FlightRecorder::keep(const FlightRecord& record) {
    if (state_ == State::recording && !in_tick_) {
        push(record);
        return;
    }
    // The 17th record of one tick or start-up has no place, and a recording with a gap would not
    // replay, so the whole recording fails.
    if (held_count_ == most_held) {
        fail();
        return;
    }
    held_[held_count_++] = record;
}

void FlightRecorder::push(const FlightRecord& record) {
    if (state_ != State::recording) {
        return;
    }
    if (!sink_.take(record)) {
        fail();
        return;
    }
    // What follows looks for the pilot's first own input after a replay, and tells the sink once
    // for a recording.
    if (!after_replay_ || pilot_told_) {
        return;
    }
    bool own = false;
    switch (record.kind) {
        case RecordKind::key:
        case RecordKind::restart:
        case RecordKind::auto_zoom:
        case RecordKind::air:
        case RecordKind::control:
        case RecordKind::joystick_setup: own = true; break;
        case RecordKind::read:
            own = stick_seen_;  // the first only says where the stick stood
            stick_seen_ = true;
            break;
        default: break;
    }
    if (own) {
        pilot_told_ = true;
        sink_.pilot_flies();
    }
}

void FlightRecorder::replay_stopped() { after_replay_ = true; }

void FlightRecorder::push_held() {
    // fail sets held_count_ to 0, so a refused record ends this loop too.
    for (int i = 0; i < held_count_; ++i) {
        push(held_[i]);
    }
    held_count_ = 0;
}

void FlightRecorder::end_with(const FlightRecords& state) {
    // What the cut tick held is dropped: the end is the state at its start.
    held_count_ = 0;
    in_tick_ = false;
    FlightRecord end = stamped(RecordKind::end);
    end.tick = ticks();
    end.hash = state_hash(state);
    end.final_state = final_state_of(state);
    // push needs State::recording, so the state turns to ended after it, and a refusal leaves
    // failed in place.
    push(end);
    if (state_ == State::recording) {
        state_ = State::ended;
    }
}

void FlightRecorder::fail() {
    state_ = State::failed;
    held_count_ = 0;
}

}  // namespace avilo
