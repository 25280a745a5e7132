#pragma once

namespace avilo::tool {

// Puts back, at their program-start values, the records that a flight reads before its set-up
// writes them, so that every plane file of one run of the tool starts as in a program of its
// own: the values a file lacks keep their built-in defaults, not those of the file before.
void reset_flight_records();

}  // namespace avilo::tool
