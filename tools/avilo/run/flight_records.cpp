/*
 * Overwrites the shared flight records whole, so a value set in them before the call is lost.
 */
#include "run/flight_records.h"

#include "controls/joystick.h"
#include "sim/aircraft_params.h"
#include "sim/flight_state.h"
#include "view/instrument_texts.h"

namespace avilo::tool {

void reset_flight_records() {
    aircraft_params = default_aircraft_params;
    flight_state = FlightState{};
    joystick_state = JoystickState{};
    instrument_texts = InstrumentTexts{};
}

}  // namespace avilo::tool
