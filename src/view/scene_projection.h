#pragma once

namespace avilo {

// Turns the flight state into everything the renderer draws; the frame tick runs it after every
// flight step.
void project_scene();

}  // namespace avilo
