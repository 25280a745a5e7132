#include "test_support/platform_doubles.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "aircraft/aircraft_setup.h"
#include "aircraft/airfield_markers.h"
#include "aircraft/plane_file.h"
#include "app/application.h"
#include "app/frame_clock.h"
#include "controls/joystick.h"
#include "platform/services.h"
#include "sim/aircraft_params.h"
#include "sim/flight_state.h"
#include "view/drawing_surface.h"
#include "view/instrument_texts.h"
#include "view/scene_colours.h"
#include "view/scene_view.h"

namespace avilo::testing {
namespace {

#ifdef AVILO_TEST_HOME
// Each test program starts with the XDG folders in the build folder's test home, so that no
// test reads or writes the user's own settings, planes, controls or flights. The fuzz targets,
// which read only the files they are given, are built without one.
const bool test_home_in_use = [] {
    const std::string home = AVILO_TEST_HOME;
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (home + "/config_dirs").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    return true;
}();
#endif

}  // namespace

void ScriptedJoystick::get_caps(platform::JoystickCaps& out) {
    if (attached) {
        out = caps;
    }
}

int ScriptedJoystick::get_position(platform::JoystickPosition& out) {
    ++reads;
    if (!attached) {
        return 1;
    }
    out = position;
    return 0;
}

platform::Answer AnsweringQuestion::ask_yes_no(const char* asked_text, const char* asked_caption) {
    ++asked;
    text = asked_text;
    caption = asked_caption;
    detail.clear();
    return answer;
}

platform::Answer AnsweringQuestion::ask_yes_no_with_detail(const char* asked_text, const char* asked_caption,
                                                           const char* asked_detail) {
    ask_yes_no(asked_text, asked_caption);
    detail = asked_detail;
    return answer;
}

// Room by room from the bottom, one assignment per record; the markers keep their fixed
// positions and lose only what was computed for them.
void reset_program_state() {
    platform::services() = platform::Services{};
    flight_state = FlightState{};
    aircraft_params = default_aircraft_params;
    std::memset(plane_file_values_read, 0, sizeof plane_file_values_read);
    plane_file_open_error = 0;
    aircraft_shape = AircraftShape{};
    saved_view_scale = 0.0;
    for (auto& marker : airfield_markers) {
        marker.half_size = 0;
        marker.screen = ScreenPoint{0, 0};
    }
    scene_view = SceneView{};
    drawing_surface = DrawingSurface{};
    scene_colours = SceneColours{};
    instrument_texts = InstrumentTexts{};
    joystick_state = JoystickState{};
    frame_clock = FrameClock{};
    plane_choice = PlaneChoice{};
}

}  // namespace avilo::testing
