#pragma once

#include <cstddef>
#include <cstdint>

namespace avilo {

inline constexpr int plane_file_value_count = 9;

// Which of the nine values the latest read took from the file (1) rather than keeping (0).
extern std::int32_t plane_file_values_read[plane_file_value_count];

// Why the latest read could not open its file (an error of platform::open_regular_file), or 0.
extern int plane_file_open_error;

// The reader never reads more than nine lines of at most 255 bytes each and one byte beyond, so a
// file's first 4096 bytes hold all that it can read.
inline constexpr std::size_t plane_file_bytes_kept = 4096;

// The bytes the latest read read, so that a flight recording can fly the same aircraft with no
// file: the whole file, or its first plane_file_bytes_kept bytes when it is longer.
struct PlaneFileBytes {
    bool from_file = false;   // false when the file could not be opened and no bytes were read
    bool read_error = false;  // reading stopped at an error after these bytes
    std::size_t size = 0;
    char bytes[plane_file_bytes_kept] = {};
};

extern PlaneFileBytes plane_file_bytes;

// Reads the plane file into aircraft_params. A file that cannot be opened asks the user whether
// to fly the default aircraft. False when the answer was No: the caller then ends the run.
bool read_plane_file(const char* file_name);

// Reads aircraft_params from bytes exactly as from a file that holds them; bytes not from a file
// act as a file that could not be opened, for which the default aircraft was chosen. No question
// is asked. plane_file_bytes becomes a copy of bytes.
void read_plane_bytes(const PlaneFileBytes& bytes);

}  // namespace avilo
