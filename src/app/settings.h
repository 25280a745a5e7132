#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/world.h"

namespace avilo {

inline constexpr int settings_text_size = 80;

// What the settings file hands to start-up beyond the values it stores in place.
struct Settings {
    char plane_file[settings_text_size];  // the plane file's name, cut to 79 characters
    std::int32_t moves_per_frame;         // flight steps per frame tick
    std::int32_t frame_period_ms;         // the timer period
    char weather[settings_text_size];     // the weather text as read, which chose the colours
};

// The flight settings in force after read_settings gave these: its own values, and the joystick
// ranges and the page flipping that it stored in place.
FlightSettings flight_settings_in_force(const Settings& settings);

// Stores the settings as read_settings stores what it reads: the colours from the weather, the
// page flipping and the joystick ranges. The timing is the caller's.
void apply_flight_settings(const FlightSettings& settings);

// Chooses the three colour indices from a weather text: "CLOUDY" (letters A to Z in either
// case) keeps the built-in grey scene, anything else gives the blue sky over green ground.
void set_weather(const char* weather);

// The reads in their order: weather (the colour indices), page_flip, plane_file,
// moves_per_frame, frame_period_ms, joy_x_range and joy_y_range (stored in place). Each key is
// taken from the first of the files that has it (settings_file_paths() gives the program's).
Settings read_settings(const std::vector<std::string>& paths);
Settings read_settings(const std::string& path);

}  // namespace avilo
