#include "sim/flight_state.h"

namespace avilo {

FlightState flight_state{};

}  // namespace avilo
