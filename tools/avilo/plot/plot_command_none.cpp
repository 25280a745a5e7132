#include "plot/plot_command.h"

#include <cstdio>

namespace avilo::tool {

// The plot is drawn with Qt, which a build without Qt leaves out.
int run_plot_command(const PlotOptions&) {
    std::fputs("avilo: plot needs Qt to draw, and this avilo was built without it\n", stderr);
    return 1;
}

}  // namespace avilo::tool
