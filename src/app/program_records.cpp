/*
 * Puts the global records back to their starting values, so that another flight in the same
 * process inherits nothing from the one before.
 */
#include "app/program_records.h"

#include <cstring>

#include "aircraft/aircraft_setup.h"
#include "aircraft/airfield_markers.h"
#include "aircraft/plane_file.h"
#include "controls/joystick.h"
#include "sim/aircraft_params.h"
#include "sim/flight_state.h"
#include "view/drawing_surface.h"
#include "view/instrument_texts.h"
#include "view/scene_colours.h"
#include "view/scene_view.h"

namespace avilo {

void reset_program_records() {
    flight_state = FlightState{};
    // The plane file overwrites just the values it can scan, so a short file would otherwise keep
    // numbers from the previous plane.
    aircraft_params = default_aircraft_params;
    std::memset(plane_file_values_read, 0, sizeof plane_file_values_read);
    plane_file_open_error = 0;
    plane_file_bytes = PlaneFileBytes{};
    aircraft_shape = AircraftShape{};
    saved_view_scale = 0.0;
    airfield_markers = airfield_markers_at_start;
    scene_view = SceneView{};
    drawing_surface = DrawingSurface{};
    scene_colours = SceneColours{};
    instrument_texts = InstrumentTexts{};
    joystick_state = JoystickState{};
}

}  // namespace avilo
