/*
 * Runs start-up and shut-down and carries out the commands that act on a flight under way.
 * Start-up works without the tick lock because the frame clock is started last, when settings,
 * aircraft and joystick are in place. The commands each hold a TickLock for their whole length,
 * and those that change the flight publish the frame facts before letting it go.
 */
#include "app/application.h"

#include "aircraft/aircraft_setup.h"
#include "app/frame_clock.h"
#include "app/settings.h"
#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "controls/key_commands.h"
#include "platform/services.h"
#include "view/drawing_surface.h"
#include "view/scene_colours.h"

namespace avilo {

std::string start_application() { return start_application(settings_file_path()); }

std::string start_application(const std::string& settings_path) {
    platform::debug_output("Start Application\n");
    // All the settings are read in one pass: the reads only store values, the joystick ranges
    // are first looked at by the calibration and the timing values by the frame clock.
    const Settings settings = read_settings(settings_path);
    load_aircraft(settings.plane_file);
    calibrate_joystick();
    start_frame_clock(settings.frame_period_ms, settings.moves_per_frame);
    return settings.plane_file;
}

void load_aircraft(const char* plane_file) {
    // Comes before the launch, which chooses between runway and air by thrust_coef and copies the
    // saved drag coefficient and view scale.
    set_up_aircraft(plane_file);
    create_surface();
    select_fill_colour(scene_colours.sky_colour);
    check_joystick();
    launch_aircraft();
    publish_frame_facts();
}

void shut_down_application() {
    // The clock is stopped before the lock is taken, so the surface is released after the ticks
    // have been told to end.
    stop_frame_clock();
    const TickLock lock;
    release_surface();
}

void restart_command() {
    const TickLock lock;
    launch_aircraft();
    publish_frame_facts();
}

void char_command(unsigned int character_code) {
    const TickLock lock;
    on_char(character_code);
    publish_frame_facts();
}

void controls_command(platform::ControllerDevices& devices, const platform::ControlsFile& controls) {
    const TickLock lock;
    devices.set_controls(controls);
    calibrate_joystick();
}

void size_command(bool minimized) {
    const TickLock lock;
    // A size message can come before load_aircraft has created the surface; it then changes
    // neither the pause nor the fit.
    if (drawing_surface.created == 0) {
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
