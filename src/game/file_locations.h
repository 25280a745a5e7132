#pragma once

#include <string>
#include <vector>

namespace avilo {

// The folder of the files that ship with the program, the default settings file and the sample
// planes, with a trailing slash: the executable's own folder when the settings file is there (a
// build folder), else the installed share/avilowin beside the executable's bin folder, so an
// installed tree works wherever it is moved.
std::string shipped_data_folder();

// The settings files in the order their keys are looked up: the user's
// $XDG_CONFIG_HOME/avilowin/AviloWin.ini, then avilowin/AviloWin.ini of each $XDG_CONFIG_DIRS
// folder, then the shipped file.
std::vector<std::string> settings_file_paths();

// The folders, with trailing slashes, that a relative plane file name is looked up in when it is
// not in the current folder: the user's $XDG_DATA_HOME/avilowin/planes/, then the shipped planes.
std::vector<std::string> plane_folders();

// The name to open for a plane file: the name itself when it is empty, absolute or found from
// the current folder, else the first folder of plane_folders() that has it, else the name as it
// is, so that the reader's question comes for it.
std::string find_plane_file(const std::string& name);

// Every full path that find_plane_file(name) looks at, in order: the name from the current
// folder, then in each folder of plane_folders() for a relative name; the name alone otherwise.
std::vector<std::string> plane_file_places(const std::string& name);

}  // namespace avilo
