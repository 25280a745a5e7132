#include "render/render_command.h"

#include <cstdio>

namespace avilo::tool {

// The picture is drawn by the Qt surface, which a build without Qt leaves out.
int run_render_command(const RenderOptions&) {
    std::fputs("avilo: render needs the Qt drawing surface, and this avilo was built without it\n", stderr);
    return 1;
}

}  // namespace avilo::tool
