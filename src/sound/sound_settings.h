#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ini_text.h"

namespace avilo {

inline constexpr const char* sound_section = "sound";

// The settings file's section [sound]. Off by default, so that a program without the section is
// silent as it always was.
struct SoundSettings {
    bool on = false;           // sound=on|off
    std::int32_t volume = 80;  // volume=0..100, the loudness of everything
    bool engine = true;        // engine=on|off, the engine's note
    bool air = true;           // air=on|off, the airflow's noise
    bool variometer = true;    // variometer=on|off, a glider's climb and sink tone
};

// Reads [sound] from the first of the files that has each key, as the settings reader reads the
// other sections; a value that cannot be read keeps its default, silently.
SoundSettings read_sound_settings(const std::vector<std::string>& paths);

// The keys of [sound] with the values that read_sound_settings reads back as these settings: the
// switches as on or off and the volume as a whole number, in the shipped file's order.
std::vector<platform::IniValue> sound_settings_values(const SoundSettings& settings);

}  // namespace avilo
