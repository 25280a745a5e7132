#include "game/application.h"

#include <atomic>

#include "aircraft/aircraft_setup.h"
#include "base/ascii_case.h"
#include "aircraft/plane_file.h"
#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "controls/key_commands.h"
#include "game/file_locations.h"
#include "game/frame_clock.h"
#include "game/settings.h"
#include "platform/regular_file.h"
#include "platform/services.h"
#include "view/camera.h"
#include "view/drawing_surface.h"
#include "world/recording_hooks.h"
#include "world/world.h"

namespace avilo {
namespace {

// The file flown, or empty for the built-in trainer when the file could not be opened.
void note_plane_in_use(const std::string& plane_file) {
    plane_choice.plane_in_use = plane_file_open_error == 0 ? plane_file : std::string();
}

// The end of a start-up: a recorder in force gets its header.
void recording_started(const FlightSettings& settings) {
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->start_up_done(RecordingHeader{plane_choice.plane_in_use, plane_file_bytes, settings, {}});
    }
}

// Whether the last joystick check turned off a joystick that was asked for, since no device
// could be read. Written under the tick lock, read by the window without it.
std::atomic<bool> joystick_missing_flag{false};

// The joystick check, and whether it found the joystick asked for missing.
void check_wanted_joystick() {
    const bool wanted = aircraft_params.joystick_enabled != 0;
    check_joystick();
    joystick_missing_flag.store(wanted && aircraft_params.joystick_enabled == 0, std::memory_order_relaxed);
}

// The devices learn the plane that flies, by its file's name without folders, before its first
// read, so that a set-up made for that plane reads it from the joystick check on. The built-in
// trainer has no file, and no name.
void tell_devices_the_plane(const std::string& plane_file) {
    if (platform::ControllerDevices* devices = platform::services().controllers) {
        const std::string::size_type slash = plane_file.find_last_of('/');
        devices->set_plane(slash == std::string::npos ? plane_file : plane_file.substr(slash + 1));
    }
}

// The rest of loading once the aircraft is set up.
void finish_loading() {
    create_surface();
    select_fill_colour(scene_colours.sky_colour);
    check_wanted_joystick();
    launch_aircraft();
    publish_frame_facts();
}

// The pilot's own restart, not a replay's: a throttle left open must be closed again before it acts.
void arm_throttle_safety() {
    if (platform::ControllerDevices* devices = platform::services().controllers) {
        devices->arm_throttle_safety();
    }
}

// Whether a typed character is the given key command's, in either case.
bool is_key(unsigned int character_code, char lower) {
    const unsigned int low = character_code & 0xFFu;
    return low == static_cast<unsigned char>(lower) || low == static_cast<unsigned char>(ascii_upper(lower));
}

}  // namespace

Loading start_application() { return start_application(settings_file_paths()); }

Loading start_application(const std::string& settings_path) {
    return start_application(std::vector<std::string>{settings_path});
}

Loading start_application(const std::vector<std::string>& settings_paths) {
    platform::debug_output("Start Application\n");
    // All the settings are read in one pass: the reads only store values, the joystick ranges
    // are first looked at by the calibration and the timing values by the frame clock.
    const Settings settings = read_settings(settings_paths);
    const std::string chosen = plane_choice.chosen_file.empty() ? settings.plane_file : plane_choice.chosen_file;
    const std::string plane = find_plane_file(chosen);
    plane_choice.looked_up_name = plane;
    plane_choice.places_looked_in = plane == chosen ? plane_file_places(chosen) : std::vector<std::string>{};
    if (load_aircraft(plane.c_str()) == Loading::run_ends) {
        return Loading::run_ends;
    }
    note_plane_in_use(plane);
    calibrate_joystick();
    flight_settings = settings.flight;
    recording_started(flight_settings);
    start_frame_clock(settings.flight.frame_period_ms, settings.flight.moves_per_frame);
    return Loading::flying;
}

OpenedPlane open_plane_command(const std::string& plane_file) {
    // The bytes are read before anything changes, and the plane is then set up from them: the
    // reader's question, whose No ends the program at start-up, can never come in the middle of
    // a flight, nor its modal loop run with the tick lock held.
    PlaneFileBytes bytes;
    int error = 0;
    if (!read_plane_file_bytes(plane_file.c_str(), bytes, error)) {
        return OpenedPlane{std::string(platform::open_error_text(error))};
    }

    const TickLock lock;
    Recorder* recorder = recording_hooks.recorder;
    if (recorder != nullptr) {
        recorder->finish();
    }
    if (Replay* replay = recording_hooks.replay) {
        replay->stop();
    }
    if (recorder != nullptr) {
        recorder->begin();
    }
    // Every record as a fresh start has it, so that the new recording replays from its header
    // alone, as a replay's start-up does it.
    reset_flight_records();
    apply_flight_settings(flight_settings);
    set_up_aircraft_from_bytes(bytes);
    tell_devices_the_plane(plane_file);
    finish_loading();
    note_plane_in_use(plane_file);
    calibrate_joystick();
    plane_choice.chosen_file = plane_file;
    recording_started(flight_settings);
    publish_frame_facts();
    return OpenedPlane{};
}

Loading load_aircraft(const char* plane_file) {
    if (!set_up_aircraft(plane_file)) {
        return Loading::run_ends;
    }
    tell_devices_the_plane(plane_file_open_error == 0 ? std::string(plane_file) : std::string());
    finish_loading();
    return Loading::flying;
}

void load_aircraft_from_bytes(const PlaneFileBytes& bytes) {
    set_up_aircraft_from_bytes(bytes);
    finish_loading();
}

void shut_down_application() {
    stop_frame_clock();
    const TickLock lock;
    // A recording in force ends with the state after the last tick, before the surface goes.
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->finish();
    }
    release_surface();
}

void restart_command() {
    const TickLock lock;
    restart_flight();
    arm_throttle_safety();
}

void auto_zoom_command() {
    const TickLock lock;
    switch_auto_zoom_flight();
}

void switch_auto_zoom_flight() {
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->auto_zoom_switched();
    }
    switch_auto_zoom();
    publish_frame_facts();
}

void air_command(const AirSettings& air) {
    const TickLock lock;
    set_air(air);
    // The status bar names the new air at once, even while the flight is held.
    publish_frame_facts();
}

void set_air(const AirSettings& air) {
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->air_set(air);
    }
    // A new seed or other thermals (their number, strength or size) start the air again from
    // the seed on the next step: the gusts at rest, the thermals placed anew, as at a flight's
    // start in that air. So does still air, which leaves nothing moving, and a wind that comes
    // later starts afresh. The wind, the gusts and the turbulence change the air as it goes on.
    const AirSettings& old = flight_settings.air;
    if (air_is_still(air) || air.air_seed != old.air_seed || air.thermals != old.thermals ||
        air.thermal_strength != old.thermal_strength || air.thermal_size != old.thermal_size) {
        air_state = AirState{};
    }
    flight_settings.air = air;
}

void restart_flight() {
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->restarted();
    }
    launch_aircraft();
    publish_frame_facts();
}

WindowRequest char_command(unsigned int character_code) {
    const TickLock lock;
    const bool joystick_was_on = aircraft_params.joystick_enabled != 0;
    const WindowRequest request = type_char(character_code);
    if (is_key(character_code, 'i')) {
        arm_throttle_safety();
    }
    // The joystick key: on, unless its check found no device.
    if (is_key(character_code, 'j')) {
        joystick_missing_flag.store(!joystick_was_on && aircraft_params.joystick_enabled == 0, std::memory_order_relaxed);
    }
    return request;
}

bool joystick_missing() { return joystick_missing_flag.load(std::memory_order_relaxed); }

WindowRequest type_char(unsigned int character_code) {
    // The centring key records the elevator it sets, not itself (see centre_elevator_key).
    if (Recorder* recorder = recording_hooks.recorder; recorder != nullptr && !centres_elevator(character_code)) {
        recorder->key_typed(character_code);
    }
    const WindowRequest request = on_char(character_code);
    publish_frame_facts();
    return request;
}

WindowRequest type_recorded_char(unsigned int character_code) {
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->key_typed(character_code);
    }
    const WindowRequest request = on_recorded_char(character_code);
    publish_frame_facts();
    return request;
}

void control_command(ControlKind control, double value) {
    const TickLock lock;
    set_control(control, value);
}

void set_control(ControlKind control, double value) {
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->control_set(control, value);
    }
    switch (control) {
        case ControlKind::throttle: flight_state.throttle = value; break;
        case ControlKind::elevator: flight_state.elevator = value; break;
        case ControlKind::aileron: flight_state.aileron = value; break;
    }
}

void controls_command(platform::ControllerDevices& devices, const platform::ControlsFile& controls) {
    const TickLock lock;
    // The pilot's own set-up takes over from a replay in force: its recording has no such change here.
    if (Replay* replay = recording_hooks.replay) {
        replay->stop();
    }
    devices.set_controls(controls);
    calibrate_set_up_joystick();
}

void calibrate_set_up_joystick() {
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->joystick_set_up();
    }
    calibrate_joystick();
}

void hold_command(bool held) {
    // No lock: the timer looks at the hold again under the lock before each tick, and a tick
    // already running (minutes long, at a huge moves_per_frame) just finishes, while the window
    // goes on answering.
    frame_clock.frame_held.store(held ? 1 : 0);
}

void size_command(bool minimized) {
    const TickLock lock;
    if (surface_created == 0) {
        return;
    }
    if (minimized) {
        frame_clock.frame_paused.store(1);
    } else {
        frame_clock.frame_paused.store(0);
        fit_to_client();
    }
}

}  // namespace avilo
