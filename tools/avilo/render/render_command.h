#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/logical_screen.h"
#include "run/flight_options.h"
#include "sound/sound_settings.h"

namespace avilo::tool {

struct RenderOptions {
    FlightOptions flight;
    std::string weather = "CLOUDY";  // compared as the settings file's "weather"
    bool weather_given = false;      // else a --settings file's weather, if there is one
    bool page_flip = false;          // draw into an off-screen page and copy it at each flip
    bool page_flip_given = false;    // else a --settings file's page_flip
    int width = logical_width;       // picture width in pixels
    int height = logical_height;     // picture height in pixels
    std::string out_file;            // the PNG to write
    std::uint32_t period_ms = 30;    // frame period, as the settings file's frame_period_ms
    bool period_given = false;       // else a --settings file's frame_period_ms
    // The video of every tick, and the tick whose frame --out shows.
    std::string video_file;          // the MP4 to write; empty for none
    std::uint32_t out_tick = 0;      // from 1; 0 for the last tick flown
    // The flight's sound: in the WAV of --audio, and in the video when it is on.
    std::string audio_file;          // the WAV to write; empty for none
    SoundSettings sound{};           // a --settings file's [sound], on with --audio
};

// Reads the words after "render". Returns the one-line reason when they are wrong.
std::optional<std::string> parse_render_options(std::span<const std::string_view> words, RenderOptions& options);
std::vector<OptionReader> render_options(RenderOptions& options);

// Returns the tool's exit status.
int run_render_command(const RenderOptions& options);

}  // namespace avilo::tool
