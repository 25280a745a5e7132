/*
 * Turns facts about the flight, the ticks, the replay, the controls and the air into the status
 * bar's wording. For several of these functions an empty string means there is nothing to say, and
 * the longer forms build on that: they ask a shorter one first and add their own text only when it
 * returns empty. Nothing is stored here, but plane_in_use_text reads the global
 * plane_file_open_error as it stands at the call.
 */
#include "window/status_texts.h"

#include <cmath>

#include "aircraft/plane_file.h"
#include "recording/flight_record.h"
#include "window/air_texts.h"

namespace avilo {

// The first state that holds wins, in the order stopped, paused, crashed: a crashed flight that is
// also paused reads as paused.
std::string flight_status_text(bool crashed, bool paused, bool stopped) {
    if (stopped) {
        return stopped_status_text;
    }
    if (paused) {
        return paused_status_text;
    }
    return crashed ? crashed_status_text : "";
}

std::string flight_status_text(bool crashed, bool paused, bool stopped, bool airborne) {
    std::string text = flight_status_text(crashed, paused, stopped);
    if (text.empty()) {
        text = airborne ? airborne_text : on_the_runway_text;
    }
    return text;
}

std::string first_keys_status_text(bool crashed, bool paused, bool stopped, bool airborne) {
    return crashed || paused || stopped || airborne ? "" : first_keys_text;
}

std::string plane_file_name(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    // A path that ends in a slash has no name after it and is returned whole, so the result is
    // empty only for an empty path.
    return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

std::string slow_tick_text(std::int32_t period_ms, std::int64_t tick_micros) {
    // Whole milliseconds on both sides, so that the text never says a tick of 30 ms is too slow
    // for a period of 30 ms.
    const std::int64_t tick_ms = tick_micros / 1000;
    // With a period of 30, a tick of 30900 microseconds counts as 30 ms and gives no text; one of
    // 31000 gives 31 ms and does.
    if (period_ms <= 0 || tick_ms <= period_ms) {
        return "";
    }
    return "Each frame takes " + std::to_string(tick_ms) + " ms: lower moves_per_frame";
}

std::string tick_status_text(std::int32_t period_ms, std::int64_t tick_micros, std::int32_t moves_per_frame) {
    std::string text = slow_tick_text(period_ms, tick_micros);
    // The sign is tested before the cast, since a negative count would turn into a huge unsigned
    // one and pass the comparison. A tick already measured as slow takes precedence over this
    // forecast.
    if (text.empty() && period_ms > 0 && moves_per_frame > 0 &&
        static_cast<std::uint64_t>(moves_per_frame) > most_recorded_steps) {
        text = "Each frame flies " + std::to_string(moves_per_frame) +
               " flight steps, which takes minutes: lower moves_per_frame";
    }
    return text;
}

std::string tick_beyond_recording_note(std::int32_t moves_per_frame) {
    return "a tick of " + std::to_string(moves_per_frame) + " flight steps is more than the " +
           std::to_string(most_recorded_steps) + " a recording holds";
}

std::string plane_in_use_text(const std::string& shown_name) {
    return plane_file_open_error != 0 ? built_in_trainer_text : shown_name;
}

std::string replay_status_text(ReplayShown shown, const std::string& name, std::uint32_t difference_tick,
                               const std::string& recorder_note) {
    switch (shown) {
        case ReplayShown::replaying: return "Replaying " + name + ": Space takes over";
        case ReplayShown::taken_over: return "You fly on from the replay";
        case ReplayShown::ended: return "The replay ended: you fly on";
        case ReplayShown::differs:
            return "The replay differs from the recording at tick " + std::to_string(difference_tick);
        case ReplayShown::none: break;
    }
    // Reached only when no replay state has a text, so the recorder's note is hidden while one is
    // shown.
    return recorder_note.empty() ? std::string() : "Not recorded: " + recorder_note;
}

std::string controls_in_use_text(bool joystick_on, const std::string* device_name) {
    if (!joystick_on) {
        return keyboard_text;
    }
    // A null name means that the joystick is on but no device is there to name.
    return device_name != nullptr ? *device_name : no_joystick_text;
}

std::string throttle_failsafe_text(bool failsafe, const std::string& device_name) {
    return failsafe ? "Failsafe: " + device_name + " went, throttle closed and surfaces centred" : std::string();
}

std::string throttle_held_text(std::int32_t throttle_percent) {
    return "Close the throttle to fly: it reads " + std::to_string(throttle_percent) + " %";
}

std::string throttle_open_without_set_up_text(std::int32_t throttle_percent) {
    return "The throttle reads " + std::to_string(throttle_percent) +
           " % open: set the joystick up in Controls > Joystick set-up";
}

std::string plugged_in_text(const std::string& device_name, bool flying) {
    return "Joystick " + device_name + " plugged in: " +
           (flying ? "flying with it" : "choose it in Controls > Joystick set-up");
}

// The value is in thousandths: 50 becomes 1050, its last three digits "050", then "05", and reads
// +0.05; -125 reads -0.125. One trailing zero at most is dropped, so 0 reads 0.00 without a sign.
std::string trim_text(const char* control, std::int32_t trim_thousandths) {
    const std::int32_t magnitude = trim_thousandths < 0 ? -trim_thousandths : trim_thousandths;
    std::string digits = std::to_string(1000 + magnitude % 1000).substr(1);
    if (digits.back() == '0') {
        digits.pop_back();
    }
    // The sign is written apart from the number, because the whole part of a trim such as -125 is
    // 0 and would lose it.
    const char* sign = trim_thousandths > 0 ? "+" : (trim_thousandths < 0 ? "-" : "");
    return std::string(control) + " trim " + sign + std::to_string(magnitude / 1000) + "." + digits;
}

std::string trims_not_saved_text(const std::string& reason) { return "The trims are not saved: " + reason; }

std::string air_status_text(double wind_speed, double wind_from, double gusts, std::int32_t thermals) {
    std::string text;
    // Gusts alone are enough for the wind's text, which then gives the steady speed as 0.
    if (wind_speed != 0.0 || gusts != 0.0) {
        // Adding 0 makes a bearing of -0 a 0.
        double bearing = std::fmod(wind_from, 360.0) + 0.0;
        // fmod keeps the sign of its first argument, so -90 stays -90 here and becomes 270.
        if (bearing < 0.0) {
            bearing += 360.0;
        }
        if (bearing == 360.0) {
            bearing = 0.0;  // a bearing just below 0
        }
        text = "Wind " + number_text(wind_speed) + " from " + number_text(bearing) + "\u00b0";
        if (gusts != 0.0) {
            text += ", gusts " + number_text(gusts);
        }
    }
    if (thermals > 0) {
        // Thermals open the text with a capital when there is no wind, and otherwise follow it
        // after a comma.
        text += (text.empty() ? "Thermals " : ", thermals ") + std::to_string(thermals);
    }
    return text;
}

}  // namespace avilo
