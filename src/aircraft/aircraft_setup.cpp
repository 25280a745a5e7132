#include "aircraft/aircraft_setup.h"
namespace avilo { AircraftShape aircraft_shape{}; double saved_view_scale = 0; double at_least_tenth(double v) { return v; } double wing_half_span(double) { return 0; } void set_up_aircraft(const char*) {} void launch_aircraft() {} }
