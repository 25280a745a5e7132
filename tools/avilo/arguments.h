#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace avilo::tool {

enum class Command { help, plane, fly, render };

// The command line, read into plain values; defaults are those of a run without the option.
struct Arguments {
    Command command = Command::help;
    std::string plane_file;         // the plane file to read; empty with has_plane_file false
    bool has_plane_file = false;    // without it the built-in aircraft flies
    std::uint32_t ticks = 100;      // frame ticks to run
    std::uint32_t moves = 1;        // flight steps per tick
    bool row_every_step = true;     // one CSV row per flight step, else one per tick
    std::string input_file;         // the input script; empty for none
    bool scene = false;             // add the projected points to every row
    std::string weather = "CLOUDY"; // compared as the settings file's "weather"
    bool page_flip = false;         // draw into an off-screen page and copy it at each flip
    int width = 640;                // picture width in pixels
    int height = 350;               // picture height in pixels
    std::string out_file;           // the PNG to write
    bool strict = false;            // plane: any warning makes the status 1
};

inline constexpr int max_picture_side = 8192;  // pixels; larger pictures are refused

// Reads argv[1..argc-1]. Returns the one-line reason when the command line is wrong.
std::optional<std::string> parse_arguments(int argc, const char* const* argv, Arguments& arguments);

// The text of avilo --help.
const char* usage_text();

}  // namespace avilo::tool
