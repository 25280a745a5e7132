#pragma once

#include "cli/arguments.h"

namespace avilo::tool {

// Each returns the tool's exit status.
int run_plane_command(const Arguments& arguments);
int run_fly_command(const Arguments& arguments);
int run_render_command(const Arguments& arguments);
int run_report_command(const Arguments& arguments);
int run_plot_command(const Arguments& arguments);
int run_check_command(const Arguments& arguments);

}  // namespace avilo::tool
