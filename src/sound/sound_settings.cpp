#include "sound/sound_settings.h"

#include <cstddef>
#include <string_view>

#include "platform/ini_text.h"
#include "platform/profile_file.h"

namespace avilo {
namespace {

constexpr std::int32_t loudest_volume = 100;
constexpr const char* volume_key = "volume";

// Long enough for any value worth reading; a text that fills it may have been cut, and is read
// as no value at all.
constexpr std::size_t value_text_size = 80;

struct SwitchKey {
    const char* name;
    bool SoundSettings::*field;
};
constexpr SwitchKey switch_keys[] = {
    {"sound", &SoundSettings::on},
    {"engine", &SoundSettings::engine},
    {"air", &SoundSettings::air},
    {"variometer", &SoundSettings::variometer},
};

// The key's value from the first file that has it; empty for none, or for one too long to be whole.
std::string_view read_value(const char* key, const std::vector<std::string>& paths, char (&text)[value_text_size]) {
    const std::size_t length = platform::get_first_profile_string(sound_section, key, "", text, sizeof text, paths);
    return length + 1 < sizeof text ? std::string_view(text, length) : std::string_view();
}

void read_switch(const SwitchKey& key, const std::vector<std::string>& paths, SoundSettings& settings) {
    char text[value_text_size];
    platform::ini_flag(read_value(key.name, paths, text), settings.*key.field);
}

void read_volume(const std::vector<std::string>& paths, SoundSettings& settings) {
    char text[value_text_size];
    platform::ini_integer(read_value(volume_key, paths, text), 0, loudest_volume, settings.volume);
}

}  // namespace

SoundSettings read_sound_settings(const std::vector<std::string>& paths) {
    SoundSettings settings;
    for (const SwitchKey& key : switch_keys) {
        read_switch(key, paths, settings);
    }
    read_volume(paths, settings);
    return settings;
}

std::vector<platform::IniValue> sound_settings_values(const SoundSettings& settings) {
    std::vector<platform::IniValue> values;
    for (const SwitchKey& key : switch_keys) {
        values.push_back({key.name, settings.*key.field ? "on" : "off"});
        // The volume stands after the switch of the sound itself.
        if (key.field == &SoundSettings::on) {
            values.push_back({volume_key, std::to_string(settings.volume)});
        }
    }
    return values;
}

}  // namespace avilo
