#pragma once

#include <string>
#include <vector>

namespace avilo {

// The plane file of this run beyond the settings file's.
struct PlaneChoice {
    std::string chosen_file;   // from the command line or File > Open plane; empty: plane_file
    std::string plane_in_use;  // the file flown; empty while the built-in trainer flies instead
    // The name that the start-up's look-up of a relative plane file gave, and every full path it
    // looked in for it, in order, so that the question about a missing file can name them all.
    std::string looked_up_name;
    std::vector<std::string> places_looked_in;
};

}  // namespace avilo
