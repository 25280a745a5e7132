#include "view/scene_projection.h"
namespace avilo { void project_scene() {} }
