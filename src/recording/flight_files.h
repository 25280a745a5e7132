#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace avilo {

// The recorded flights: one file per run in $XDG_STATE_HOME/avilowin/flights/, and one more for
// each plane opened mid-run, named by the time each began in local time,
// "flight-YYYY-MM-DD_HH-MM-SS.avf", so that their names sort as the recordings began.
inline constexpr std::size_t kept_flights = 20;

// The folder; empty when no home folder is known.
std::string flights_folder();

// The names of the flights begun in one second, from n = 1: the first has none, the second gets
// "-2" before the extension, the third "-3", and so on. A recording takes the first whose file it
// can make, so windows started in the same second each get one; there are this many.
inline constexpr int flight_names_per_second = 100;
std::string flight_path(const std::string& folder, std::time_t start, int n);

// The flights' files in the folder, oldest first; other files are not flights and are left alone.
std::vector<std::string> flight_files(const std::string& folder);

// Removes the oldest flights until at most keep remain, never the one given as current nor one
// that a program is writing (its writer holds a lock on it; see recording_writer.h), which counts
// among those kept. Returns what could not be removed, one reason per file; empty when all went
// well.
std::vector<std::string> keep_latest_flights(const std::string& folder, std::size_t keep, const std::string& current);

}  // namespace avilo
