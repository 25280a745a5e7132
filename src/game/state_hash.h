#pragma once

#include <cstdint>

#include "world/world.h"

namespace avilo {

// FNV-1a (64 bits) over the flight's records in the order of FlightRecords and of each record's
// own fields, each number fed as the bytes of its bits from the lowest, a float as its 32 bits
// and a double as its 64, a flag of one byte as 0 or 1, a text as all of its bytes. Padding is
// never fed, and neither is what the plane file's reader leaves beside the aircraft's values:
// a recording holds the file's bytes in its header. The same records give the same hash on every
// machine.
std::uint64_t state_hash(const FlightRecords& records);

// The hash of the flight's records as they are now.
std::uint64_t state_hash();

}  // namespace avilo
