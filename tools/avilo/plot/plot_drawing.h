#pragma once

#include <string>

#include "plot/plot_figure.h"

namespace avilo::tool {

// Draws the figure with Qt and writes it to path: an SVG where the name ends in ".svg", a PNG
// otherwise. On failure returns false and puts the reason into error.
bool write_plot(const PlotFigure& figure, const std::string& path, std::string& error);

}  // namespace avilo::tool
