#pragma once

// The aircraft's values moved to sim/aircraft_params.h. This name stays only while
// tests/platform/joystick_sdl_test.cpp still includes it; delete it with that include.
#include "sim/aircraft_params.h"
