#pragma once

#include <cstdint>

#include "world/aircraft_params.h"
#include "world/aircraft_shape.h"
#include "world/air_state.h"
#include "world/airfield_marker.h"
#include "world/auto_zoom.h"
#include "world/drawing_surface.h"
#include "world/flight_settings.h"
#include "world/flight_state.h"
#include "world/frame_clock.h"
#include "world/instrument_texts.h"
#include "world/joystick_state.h"
#include "world/plane_choice.h"
#include "world/plane_file_bytes.h"
#include "world/recording_hooks.h"
#include "world/scene_colours.h"
#include "world/scene_view.h"
#include "world/step_listener.h"
#include "world/view_options.h"

namespace avilo {

// What lives for the whole run, through every plane and every replay.
struct RunRecords {
    std::int32_t surface_created = 0;  // the drawing surface exists (the drawing context is not null)
    FrameClock frame_clock;
    PlaneChoice plane_choice;
    // The flight settings the run flies with: those start-up read, or a replay's own from its
    // start-up on. Another plane opened mid-run starts from them again.
    FlightSettings flight_settings;
    RecordingHooks recording_hooks;
    ViewOptions view_options;
    // What hears every step and every tick (the window's sound), or null. Set and cleared with
    // the tick lock held.
    StepListener* step_listener = nullptr;
};

// Everything a flight and its picture are made of, each at its program-start value: a new plane
// or a replay starts from a FlightRecords{} of its own. The records stand in the order in which
// the state hash feeds them; what the plane file's reader leaves comes after the texts, then the
// automatic zoom, fed only while it is on, and the air, fed only while it moves, last.
struct FlightRecords {
    FlightState flight_state{};
    AircraftParams aircraft_params = default_aircraft_params;
    AircraftShape aircraft_shape{};
    double saved_view_scale = 0.0;  // view_scale put back by every launch; 1024 after a glider launch
    AirfieldMarkers airfield_markers = airfield_markers_at_start;
    JoystickState joystick_state{};
    SceneView scene_view{};
    InstrumentTexts instrument_texts{};
    DrawingSurface drawing_surface{};
    SceneColours scene_colours{};
    // Which of the nine values the latest read took from the file (1) rather than keeping (0).
    std::int32_t plane_file_values_read[plane_file_value_count]{};
    // Why the latest read could not open its file (an error of platform::open_regular_file), or 0.
    int plane_file_open_error = 0;
    PlaneFileBytes plane_file_bytes{};
    AutoZoom auto_zoom{};  // off unless View > Auto zoom switched it on; hashed only while on
    AirState air_state{};  // the gusts and thermals; hashed only while the air moves
};

// The program's state: one record for the run, one for the flight.
struct World {
    RunRecords run;
    FlightRecords flight;
};

extern World world;

// The records by their names, so that an operation reads the one it works on as a variable.
inline FlightState& flight_state = world.flight.flight_state;
inline AircraftParams& aircraft_params = world.flight.aircraft_params;
inline AircraftShape& aircraft_shape = world.flight.aircraft_shape;
inline double& saved_view_scale = world.flight.saved_view_scale;
inline AirfieldMarkers& airfield_markers = world.flight.airfield_markers;
inline JoystickState& joystick_state = world.flight.joystick_state;
inline SceneView& scene_view = world.flight.scene_view;
inline InstrumentTexts& instrument_texts = world.flight.instrument_texts;
inline DrawingSurface& drawing_surface = world.flight.drawing_surface;
inline SceneColours& scene_colours = world.flight.scene_colours;
inline std::int32_t (&plane_file_values_read)[plane_file_value_count] = world.flight.plane_file_values_read;
inline int& plane_file_open_error = world.flight.plane_file_open_error;
inline PlaneFileBytes& plane_file_bytes = world.flight.plane_file_bytes;
inline AutoZoom& auto_zoom = world.flight.auto_zoom;
inline AirState& air_state = world.flight.air_state;

inline std::int32_t& surface_created = world.run.surface_created;
inline FrameClock& frame_clock = world.run.frame_clock;
inline PlaneChoice& plane_choice = world.run.plane_choice;
inline FlightSettings& flight_settings = world.run.flight_settings;
inline RecordingHooks& recording_hooks = world.run.recording_hooks;
inline ViewOptions& view_options = world.run.view_options;

// Puts every record of the flight back at its program-start value; the run's records stay.
void reset_flight_records();

// Makes other records the flight's for its scope, so that a second plane flies in an instance
// of its own: they are swapped into world.flight, and back at the scope's end, when records
// holds what that flight left and world.flight is again what it was.
class CurrentFlightRecords {
public:
    explicit CurrentFlightRecords(FlightRecords& records);
    ~CurrentFlightRecords();
    CurrentFlightRecords(const CurrentFlightRecords&) = delete;
    CurrentFlightRecords& operator=(const CurrentFlightRecords&) = delete;

private:
    FlightRecords& records_;
};

}  // namespace avilo
