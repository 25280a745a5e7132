#pragma once

#include <string>

namespace avilo {

// The plane file of this run beyond the settings file's.
struct PlaneChoice {
    std::string chosen_file;   // from the command line or File > Open plane; empty: plane_file
    std::string plane_in_use;  // the file flown; empty while the built-in trainer flies instead
};

}  // namespace avilo
