#pragma once

// The projected scene is a record of the program's one World; scene_view names it.
#include "world/world.h"
