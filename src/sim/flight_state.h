#pragma once

// The flight state is a record of the program's one World; flight_state names it.
#include "world/world.h"
