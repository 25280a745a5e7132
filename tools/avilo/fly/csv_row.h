#pragma once

#include <cstdint>
#include <string>

namespace avilo::tool {

// The columns of avilo fly beside the flight's state.
struct CsvColumns {
    bool scene = false;  // the projected points
    bool air = false;    // the air's velocity at the model
};

// The CSV header line of avilo fly, with its line end.
std::string csv_header(const CsvColumns& columns);

// Appends one row, with its line end, describing the program state as it is now. tick counts
// from 1; step counts from 1 within its tick, 0 on a row written once per tick.
void append_csv_row(std::string& out, std::uint32_t tick, std::uint32_t step, const CsvColumns& columns);

}  // namespace avilo::tool
