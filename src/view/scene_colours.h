#pragma once

// The scene's colours are a record of the program's one World; scene_colours names them.
#include "world/world.h"
