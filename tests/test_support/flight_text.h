#pragma once

#include <string>

namespace avilo::testing {

// Every field of the flight state and the view scale, floats in hexadecimal: two flights that
// give the same texts computed the same, bit for bit.
std::string flight_text();

}  // namespace avilo::testing
