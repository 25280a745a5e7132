/*
 * Defines the one global World; flights are swapped in by value, so the references into
 * world.flight stay valid.
 */
#include "world/world.h"

#include <utility>

namespace avilo {

World world{};

void reset_flight_records() { world.flight = FlightRecords{}; }

CurrentFlightRecords::CurrentFlightRecords(FlightRecords& records) : records_(records) {
    std::swap(world.flight, records_);
}

CurrentFlightRecords::~CurrentFlightRecords() { std::swap(world.flight, records_); }

}  // namespace avilo
