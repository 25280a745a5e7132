#pragma once

#include <string>
#include <vector>

namespace avilo::platform {

// The user's folders as the XDG base directory rules name them. A variable that is unset, empty
// or not an absolute path is ignored and the rule's default under the home folder applies. An
// empty result means that no home folder is known either.

// $HOME when it is absolute, else the home folder of the user's account; empty when neither.
std::string home_folder();

std::string xdg_config_home();  // $XDG_CONFIG_HOME, else ~/.config
std::string xdg_data_home();    // $XDG_DATA_HOME, else ~/.local/share
std::string xdg_state_home();   // $XDG_STATE_HOME, else ~/.local/state

// The absolute folders of $XDG_CONFIG_DIRS in their order of preference, else /etc/xdg.
std::vector<std::string> xdg_config_dirs();

}  // namespace avilo::platform
