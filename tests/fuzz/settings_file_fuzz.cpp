// Any bytes as the settings file, read once through the profile functions with a key and a
// buffer size of the fuzzer's choosing, and then as the program reads it at start-up.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_file.h"
#include "game/settings.h"
#include "platform/profile_file.h"
#include "test_support/platform_doubles.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace {

using avilo::fuzz::require;

constexpr const char* sections[] = {"config", "CONFIG", "", "con fig"};
constexpr const char* keys[] = {"weather",         "page_flip",   "plane_file", "moves_per_frame",
                                "frame_period_ms", "joy_x_range", "joy_y_range", ""};
constexpr std::size_t sizes[] = {0, 1, 2, 80};

bool is_colour(std::int32_t index) { return index >= 0 && index < 16; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const avilo::fuzz::InputFile file(".ini");
    avilo::testing::reset_program_state();
    avilo::fuzz::write_input_file(file.path(), data, size);
    const char* path = file.path().c_str();

    // The file's first byte also picks one section, key and buffer size for the direct reads,
    // so the fuzzer steers them without a separate header in front of the file.
    const unsigned pick = size != 0 ? data[0] : 0u;
    const char* section = sections[pick % 4];
    const char* key = keys[(pick / 4) % 8];
    const std::size_t out_size = sizes[(pick / 32) % 4];
    // A guard byte after the buffer catches a write one past its end.
    char out[81];
    std::memset(out, '#', sizeof out);
    const std::size_t copied =
        avilo::platform::get_private_profile_string(section, key, "default", out, out_size, path);
    require(out[out_size] == '#', "profile string wrote past its buffer");
    if (out_size == 0) {
        require(copied == 0, "nothing is copied into an empty buffer");
    } else {
        require(copied < out_size && std::strlen(out) == copied, "profile string length");
    }
    (void)avilo::platform::get_private_profile_int(section, key, -7, path);

    const avilo::Settings settings = avilo::read_settings(file.path());
    require(std::memchr(settings.plane_file, '\0', sizeof settings.plane_file) != nullptr,
            "plane file name is terminated");
    require(avilo::drawing_surface.page_flip == 0 || avilo::drawing_surface.page_flip == 1, "page flip flag");
    const avilo::SceneColours& colours = avilo::scene_colours;
    require(is_colour(colours.sky_colour) && is_colour(colours.ground_colour) && is_colour(colours.line_colour),
            "weather colours");
    // Every air value is its default or one within its key's range.
    const avilo::AirSettings still{};
    for (const avilo::AirSettingKey& key : avilo::air_setting_keys) {
        const double value = key.form == avilo::AirForm::decimal ? settings.flight.air.*key.decimal
                                                                 : settings.flight.air.*key.whole;
        const double fallback = key.form == avilo::AirForm::decimal ? still.*key.decimal : still.*key.whole;
        require(value == fallback || (value >= key.low && value <= key.high), "air value within its range");
    }
    return 0;
}
