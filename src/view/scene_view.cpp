#include "view/scene_view.h"

namespace avilo {

SceneView scene_view{};

}  // namespace avilo
