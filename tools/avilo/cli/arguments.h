#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace avilo::tool {

enum class Command { help, version, plane, fly, render, report, plot, check };

// The command line, read into plain values; defaults are those of a run without the option.
struct Arguments {
    Command command = Command::help;
    std::string plane_file;         // the plane file to read; empty with has_plane_file false
    bool has_plane_file = false;    // without it the built-in aircraft flies
    std::uint32_t ticks = 100;      // frame ticks to run
    bool ticks_given = false;       // --ticks was given
    std::uint32_t moves = 1;        // flight steps per tick
    bool moves_given = false;       // --moves was given
    bool row_every_step = true;     // one CSV row per flight step, else one per tick
    std::string input_file;         // the input script or flight recording, empty for none; check's FILE
    std::string record_file;        // fly: where the flight's recording goes; empty for none
    std::string controls_file;      // the controls file the script's devices are read with
    bool has_controls_file = false; // without it they read as without a controls file
    bool scene = false;             // add the projected points to every row
    std::string weather = "CLOUDY"; // compared as the settings file's "weather"
    bool page_flip = false;         // draw into an off-screen page and copy it at each flip
    int width = 640;                // picture width in pixels
    int height = 350;               // picture height in pixels
    std::string out_file;           // the PNG to write; for plot also an SVG
    std::uint32_t period_ms = 30;   // frame period, as the settings file's frame_period_ms
    std::string compare_file;       // plot: a second plane file flown under the same script
    bool has_compare_file = false;
    std::vector<std::string> report_files;  // report: the plane files, in the order given
    bool with_default = false;      // report: a column for the built-in trainer first
    bool csv = false;               // report: the table as CSV
    bool strict = false;            // plane: any warning makes the status 1
    // render: the video of every tick, and the tick whose frame --out shows.
    std::string video_file;         // the MP4 to write; empty for none
    std::uint32_t out_tick = 0;     // from 1; 0 for the last tick flown
};

inline constexpr int max_picture_side = 8192;  // pixels; larger pictures are refused
inline constexpr int plot_width = 800;         // pixels of a plot without --size
inline constexpr int plot_height = 600;

// Reads argv[1..argc-1]. Returns the one-line reason when the command line is wrong.
std::optional<std::string> parse_arguments(int argc, const char* const* argv, Arguments& arguments);

// The text of avilo --help.
const char* usage_text();

}  // namespace avilo::tool
