#include "sim/flight_step.h"
#include "view/scene_projection.h"
namespace avilo { void flight_step() { project_scene(); } }
