#include <cstdio>

#include "cli/commands.h"

namespace avilo::tool {

// The picture is drawn by the Qt surface, which a build without Qt leaves out.
int run_render_command(const Arguments&) {
    std::fputs("avilo: render needs the Qt drawing surface, and this avilo was built without it\n", stderr);
    return 1;
}

}  // namespace avilo::tool
