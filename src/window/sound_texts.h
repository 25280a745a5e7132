#pragma once

#include <string>

namespace avilo {

// The status bar's note when the sound cannot play: "No sound: REASON", the reason as SDL gave it.
std::string no_sound_text(const std::string& reason);

// The status bar's note when the Sound menu's change could not be kept for the next start.
std::string sound_not_saved_text(const std::string& reason);

}  // namespace avilo
