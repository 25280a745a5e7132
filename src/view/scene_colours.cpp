#include "view/scene_colours.h"

namespace avilo {

SceneColours scene_colours{};

}  // namespace avilo
