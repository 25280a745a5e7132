/*
 * Feeds a recording back into the program: start_up sets it up from the header, then for each tick
 * the recorded commands run before it, recorded joystick results are handed out during it, and the
 * state's hash is compared after it where a checkpoint stands. Two cursors walk the same list of
 * records, next_event_ for commands and checks, next_device_ for read and caps records.
 * tick_begins, the joystick calls and tick_ends must come in that order, since next_tick_ and
 * calls_ say which record is due. A mismatch goes to differs and does not stop the replay.
 */
#include "recording/flight_replay.h"

#include <string>

#include "controls/joystick.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "game/settings.h"
#include "game/state_hash.h"
#include "recording/flight_recorder.h"
#include "world/recording_hooks.h"
#include "world/world.h"

namespace avilo {
namespace {

bool is_call(const FlightRecord& record) { return record.kind == RecordKind::read || record.kind == RecordKind::caps; }

bool is_check(const FlightRecord& record) {
    return record.kind == RecordKind::checkpoint || record.kind == RecordKind::end;
}

}  // namespace

FlightReplay::FlightReplay(const Recording& recording) : recording_(recording) {}

FlightReplay::~FlightReplay() {
    const TickLock lock;
    if (recording_hooks.replay == this) {
        recording_hooks.replay = nullptr;
    }
}

void FlightReplay::install() { recording_hooks.replay = this; }

std::uint32_t FlightReplay::steps_per_tick() const {
    const std::int32_t moves = recording_.header.settings.moves_per_frame;
    // A plain cast would turn -1 into 4294967295 steps.
    return moves < 0 ? 0u : static_cast<std::uint32_t>(moves);
}

void FlightReplay::start_up() {
    // Set before the calibration, so that its joystick calls are answered from the records of tick
    // 0.
    running_ = true;
    next_tick_ = 0;
    next_event_ = 0;
    next_device_ = 0;
    calls_ = 0;
    read_ok_ = false;
    checkpoints_compared_ = 0;
    first_difference_.store(-1, std::memory_order_relaxed);

    const RecordingHeader& header = recording_.header;
    reset_flight_records();
    flight_settings = header.settings;
    apply_flight_settings(header.settings);
    load_aircraft_from_bytes(header.plane);
    plane_choice.plane_in_use = header.plane.from_file ? header.plane_name : std::string();
    calibrate_joystick();
    // Closes the start-up as tick 0: its checkpoint is compared and next_tick_ becomes 1.
    tick_ends();
}

void FlightReplay::tick_begins() {
    if (!running_) {
        return;
    }
    // For a recording of 3 ticks, the beginning of the fourth ends the replay.
    if (next_tick_ > ticks()) {
        finish();
        return;
    }
    apply_events(next_tick_);
}

void FlightReplay::tick_ends() {
    if (!running_) {
        return;
    }
    const std::uint32_t tick = next_tick_;
    calls_done(tick);
    // apply_events does not run for tick 0, so the start-up's reads and notes are passed here to
    // reach its checkpoint.
    while (next_event_ < recording_.records.size() && !is_check(recording_.records[next_event_]) &&
           recording_.records[next_event_].tick <= tick) {
        ++next_event_;
    }
    if (next_event_ < recording_.records.size()) {
        const FlightRecord& record = recording_.records[next_event_];
        if (record.kind == RecordKind::checkpoint && record.tick == tick) {
            check(record);
            ++next_event_;
        }
    }
    next_tick_ = tick + 1;
    calls_ = 0;
}

void FlightReplay::finish() {
    if (!running_) {
        return;
    }
    // The end is compared when all recorded ticks have been played; a replay finished sooner just
    // stops. Events after the last whole tick carry the number of the tick that would follow.
    if (next_tick_ == ticks() + 1) {
        apply_events(next_tick_);
        calls_done(next_tick_);
        for (; next_event_ < recording_.records.size(); ++next_event_) {
            const FlightRecord& record = recording_.records[next_event_];
            if (record.kind == RecordKind::end) {
                check(record);
            }
        }
    }
    stop();
}

void FlightReplay::stop() {
    // running_ is tested so that a second stop tells the recorder nothing.
    if (running_ && recording_hooks.recorder != nullptr) {
        recording_hooks.recorder->replay_stopped();
    }
    running_ = false;
}

void FlightReplay::apply_events(std::uint32_t tick) {
    while (next_event_ < recording_.records.size()) {
        const FlightRecord& record = recording_.records[next_event_];
        // A check is left for tick_ends or finish, which compare it once its tick has been flown.
        if (record.tick > tick || is_check(record)) {
            return;
        }
        ++next_event_;
        switch (record.kind) {
            case RecordKind::key: type_recorded_char(record.character); break;
            case RecordKind::restart: restart_flight(); break;
            case RecordKind::auto_zoom: switch_auto_zoom_flight(); break;
            case RecordKind::air: set_air(record.air); break;
            case RecordKind::control: set_control(record.control, record.value); break;
            case RecordKind::joystick_setup: calibrate_set_up_joystick(); break;
            default: break;  // the joystick's calls and the notes are the joystick's to take
        }
    }
}

const FlightRecord* FlightReplay::next_call(RecordKind kind) {
    ++calls_;
    const auto& records = recording_.records;
    while (next_device_ < records.size() && !is_call(records[next_device_])) {
        ++next_device_;
    }
    if (next_device_ == records.size()) {
        return nullptr;
    }
    // If the next record is call 3 of this tick, calls 1 and 2 get nullptr and the record waits.
    const FlightRecord& record = records[next_device_];
    // A read that gave what the read before it gave has no record of its own.
    if (record.tick != next_tick_ || record.call != calls_) {
        return nullptr;
    }
    // Taken even if the kind is wrong, or calls_done would come upon it again.
    ++next_device_;
    if (record.kind != kind) {
        differs(next_tick_);
        return nullptr;
    }
    return &record;
}

void FlightReplay::calls_done(std::uint32_t tick) {
    const auto& records = recording_.records;
    for (; next_device_ < records.size(); ++next_device_) {
        const FlightRecord& record = records[next_device_];
        if (!is_call(record)) {
            continue;
        }
        if (record.tick > tick) {
            return;
        }
        differs(record.tick);  // the recording made a call here that the replay did not
    }
}

void FlightReplay::replay_caps(platform::JoystickCaps& caps) {
    const FlightRecord* record = next_call(RecordKind::caps);
    if (record == nullptr) {
        differs(next_tick_);  // every call for the capabilities is recorded
        return;
    }
    if (record->succeeded) {
        caps = record->caps;
    }
}

// A call without a record repeats the latest recorded result, since the recorder leaves out reads
// that changed nothing. Failure is told as 1, whatever code the device once gave, because the
// record holds just success or failure.
int FlightReplay::replay_position(platform::JoystickPosition& position) {
    if (const FlightRecord* record = next_call(RecordKind::read)) {
        read_ok_ = record->succeeded;
        position_ = record->position;
    }
    if (!read_ok_) {
        return 1;
    }
    position = position_;
    return 0;
}

void FlightReplay::check(const FlightRecord& record) {
    checkpoints_compared_ += record.kind == RecordKind::checkpoint ? 1 : 0;
    if (state_hash() != record.hash) {
        differs(record.tick);
    }
}

std::optional<std::uint32_t> FlightReplay::first_difference() const {
    const std::int64_t tick = first_difference_.load(std::memory_order_relaxed);
    return tick < 0 ? std::nullopt : std::optional<std::uint32_t>(static_cast<std::uint32_t>(tick));
}

// The field has 64 bits, so -1 fits beside the whole range of 32-bit ticks.
void FlightReplay::differs(std::uint32_t tick) {
    const std::int64_t earliest = first_difference_.load(std::memory_order_relaxed);
    if (earliest < 0 || tick < earliest) {
        first_difference_.store(tick, std::memory_order_relaxed);
    }
}

}  // namespace avilo
