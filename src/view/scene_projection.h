#pragma once

namespace avilo {

// Turns the flight state into everything the renderer draws; the last stage of every step.
void project_scene();

}  // namespace avilo
