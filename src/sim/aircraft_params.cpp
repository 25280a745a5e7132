/*
 * Sets the aircraft's values to their defaults at program start.
 */
#include "sim/aircraft_params.h"

namespace avilo {

AircraftParams aircraft_params = default_aircraft_params;

}  // namespace avilo
