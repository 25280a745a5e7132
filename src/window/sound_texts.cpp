#include "window/sound_texts.h"

namespace avilo {
namespace {

const char* switch_text(bool on) { return on ? "on" : "off"; }

}  // namespace

std::string no_sound_text(const std::string& reason) { return "No sound: " + reason; }

std::string sound_not_saved_text(const std::string& reason) { return "Sound settings not saved: " + reason; }

std::vector<platform::IniValue> sound_ini_values(const SoundSettings& settings) {
    return {
        {"sound", switch_text(settings.on)},
        {"volume", std::to_string(settings.volume)},
        {"engine", switch_text(settings.engine)},
        {"air", switch_text(settings.air)},
        {"variometer", switch_text(settings.variometer)},
    };
}

}  // namespace avilo
