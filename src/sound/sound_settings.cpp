#include "sound/sound_settings.h"

#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>

#include "base/ascii_case.h"
#include "platform/profile_file.h"

namespace avilo {
namespace {

constexpr std::int32_t loudest_volume = 100;

// Long enough for any value worth reading; a text that fills it may have been cut, and is read
// as no value at all.
constexpr std::size_t value_text_size = 80;

// The words a switch takes, in any case: on and off, yes and no, 1 and 0.
struct SwitchWord {
    const char* word;
    bool on;
};
constexpr SwitchWord switch_words[] = {{"on", true}, {"off", false}, {"yes", true},
                                       {"no", false}, {"1", true},   {"0", false}};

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
    const std::string_view value = read_value(key.name, paths, text);
    for (const SwitchWord& word : switch_words) {
        if (same_ignoring_ascii_case(value, word.word)) {
            settings.*key.field = word.on;
            return;
        }
    }
}

// A whole number in decimal digits with an optional plus, from 0 to the loudest.
void read_volume(const std::vector<std::string>& paths, SoundSettings& settings) {
    char text[value_text_size];
    std::string_view value = read_value("volume", paths, text);
    if (value.size() > 1 && value.front() == '+' && value[1] != '-') {
        value.remove_prefix(1);
    }
    std::int32_t volume = 0;
    const char* const end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, volume, 10);
    if (!value.empty() && ec == std::errc{} && ptr == end && volume >= 0 && volume <= loudest_volume) {
        settings.volume = volume;
    }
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

}  // namespace avilo
