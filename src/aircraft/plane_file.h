#pragma once

#include <cstdint>

namespace avilo {

inline constexpr int plane_file_value_count = 9;

// Which of the nine values the latest read took from the file (1) rather than keeping (0).
extern std::int32_t plane_file_values_read[plane_file_value_count];

// Why the latest read could not open its file (an error of platform::open_regular_file), or 0.
extern int plane_file_open_error;

// Reads the plane file into aircraft_params. A file that cannot be opened asks the user whether
// to fly the default aircraft; No ends the program.
void read_plane_file(const char* file_name);

}  // namespace avilo
