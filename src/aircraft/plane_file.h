#pragma once

#include "world/world.h"

namespace avilo {

// Reads the plane file into aircraft_params, and leaves which values it read in
// plane_file_values_read, why the file could not be opened in plane_file_open_error and the bytes
// it read in plane_file_bytes. A file that cannot be opened asks the user whether to fly the
// default aircraft. False when the answer was No: the caller then ends the run.
bool read_plane_file(const char* file_name);

// Reads a plane file's bytes as read_plane_file keeps them, without reading their values. False,
// with why in open_error, when the file cannot be opened; open_error is 0 otherwise.
bool read_plane_file_bytes(const char* file_name, PlaneFileBytes& bytes, int& open_error);

// Reads aircraft_params from bytes exactly as from a file that holds them; bytes not from a file
// act as a file that could not be opened, for which the default aircraft was chosen. No question
// is asked. plane_file_bytes becomes a copy of bytes.
void read_plane_bytes(const PlaneFileBytes& bytes);

}  // namespace avilo
