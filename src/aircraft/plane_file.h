#pragma once

#include <cstdint>

namespace avilo {

inline constexpr int plane_file_value_count = 9;

// Which of the nine values the latest read took from the file (1) rather than keeping (0).
extern std::int32_t plane_file_values_read[plane_file_value_count];

// Reads the plane file into aircraft_params. A file that cannot be opened asks the user whether
// to fly the default aircraft; No ends the program.
void read_plane_file(const char* file_name);

}  // namespace avilo
