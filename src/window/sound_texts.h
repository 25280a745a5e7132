#pragma once

#include <string>
#include <vector>

#include "platform/ini_text.h"
#include "sound/sound_settings.h"

namespace avilo {

// The status bar's note when the sound cannot play: "No sound: REASON", the reason as SDL gave it.
std::string no_sound_text(const std::string& reason);

// The status bar's note when the Sound menu's change could not be kept for the next start.
std::string sound_not_saved_text(const std::string& reason);

// The keys of the section "sound" that the Sound menu keeps, each as the settings reader reads it:
// the switches as on or off and the volume as a whole number.
std::vector<platform::IniValue> sound_ini_values(const SoundSettings& settings);

}  // namespace avilo
