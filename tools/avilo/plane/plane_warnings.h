#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "aircraft/plane_file.h"
#include "world/world.h"

namespace avilo::tool {

struct PlaneWarning {
    int line;          // of the file, from 1, as an editor counts them
    std::string text;  // one line of printable text, without the file and line
};

inline constexpr int plane_number_count = 7;

// The seven numbers in file order.
std::array<double, plane_number_count> plane_numbers(const AircraftParams& p);

// The start of a plane file, as many bytes as the reader can take for its nine lines and more;
// empty when the file cannot be read.
std::string read_plane_file_head(const char* path);

// The traps a plane-file author falls into, found in the file's lines against what the reader
// took from them (the values and which of them came from the file). The lines are split again
// here, the reader's way, so that each warning can name the line of the file it is about; the
// reader itself is not changed. In the order of the file's lines.
std::vector<PlaneWarning> plane_warnings(std::string_view head, const AircraftParams& read,
                                         const std::int32_t (&values_read)[plane_file_value_count]);

}  // namespace avilo::tool
