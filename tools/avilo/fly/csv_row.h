#pragma once

#include <cstdint>
#include <string>

namespace avilo::tool {

// The CSV header line of avilo fly, with its line end; scene adds the projected points.
std::string csv_header(bool scene);

// Appends one row, with its line end, describing the program state as it is now. tick counts
// from 1; step counts from 1 within its tick, 0 on a row written once per tick.
void append_csv_row(std::string& out, std::uint32_t tick, std::uint32_t step, bool scene);

}  // namespace avilo::tool
