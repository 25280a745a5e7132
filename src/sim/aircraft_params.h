#pragma once

// The aircraft's values are a record of the program's one World; aircraft_params names them.
#include "world/world.h"
