#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace avilo::tool {

struct PlaneOptions {
    std::string plane_file;  // the plane file to read
    bool strict = false;     // any warning makes the status 1
};

// Reads the words after "plane": [--strict] FILE. Returns the one-line reason when they are wrong.
std::optional<std::string> parse_plane_options(std::span<const std::string_view> words, PlaneOptions& options);

// Returns the tool's exit status.
int run_plane_command(const PlaneOptions& options);

}  // namespace avilo::tool
