#pragma once

#include <cstddef>

namespace avilo {

inline constexpr int plane_file_value_count = 9;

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

}  // namespace avilo
