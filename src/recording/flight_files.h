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

// A name in the folder for a run started at the given time that no file has yet: a second run
// within the same second gets "-2", "-3" and so on before the extension.
std::string new_flight_path(const std::string& folder, std::time_t start);

// The flights' files in the folder, oldest first; other files are not flights and are left alone.
std::vector<std::string> flight_files(const std::string& folder);

// Removes the oldest flights until at most keep remain, never the one given as current. Returns
// what could not be removed, one reason per file; empty when all went well.
std::vector<std::string> keep_latest_flights(const std::string& folder, std::size_t keep, const std::string& current);

}  // namespace avilo
