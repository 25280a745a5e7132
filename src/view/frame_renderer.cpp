#include "view/frame_renderer.h"
namespace avilo { void render_frame() {} }
