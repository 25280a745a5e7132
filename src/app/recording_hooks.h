#pragma once

// The recording hooks are a record of the run in the program's one World; recording_hooks names them.
#include "world/world.h"
