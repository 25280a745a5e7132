#pragma once

#include <cstdint>

#include "aircraft/aircraft_setup.h"
#include "aircraft/airfield_markers.h"
#include "controls/joystick.h"
#include "sim/aircraft_params.h"
#include "sim/flight_state.h"
#include "view/drawing_surface.h"
#include "view/instrument_texts.h"
#include "view/scene_colours.h"
#include "view/scene_view.h"

namespace avilo {

// A copy of every record that makes up the flight and what is shown of it: the flight state, the
// aircraft's values as set up and its drawn shape, the zoom that every launch puts back, the
// markers, the joystick's calibration and readings, the projected scene, the instrument texts,
// the drawing surface's flags and the scene's colours.
struct StateSnapshot {
    FlightState flight;
    AircraftParams params;
    AircraftShape shape;
    double saved_view_scale;
    AirfieldMarkers markers;
    JoystickState joystick;
    SceneView scene;
    InstrumentTexts texts;
    DrawingSurface surface;
    SceneColours colours;
};

// Copies the records as they are now. It neither allocates nor waits.
void take_state_snapshot(StateSnapshot& snapshot);

// FNV-1a (64 bits) over every field of the snapshot in the order of the record above and of
// each record's own fields, each number fed as the bytes of its bits from the lowest, a float as
// its 32 bits and a double as its 64, a flag of one byte as 0 or 1, a text as all of its bytes.
// Padding is never fed. The same state gives the same hash on every machine.
std::uint64_t state_hash(const StateSnapshot& snapshot);

// The hash of the records as they are now.
std::uint64_t state_hash();

}  // namespace avilo
