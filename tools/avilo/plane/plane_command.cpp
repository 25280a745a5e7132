/*
 * Reports how one plane file is understood: the set-up reads it into shared aircraft parameters
 * and a shape, which are then printed to stdout with a mark for values that came from the file.
 * The start of the file is read again for the warnings, which go to stderr. The set-up has to come
 * first, because the values, vertices and warnings all use what it leaves behind.
 */
#include "plane/plane_command.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "aircraft/aircraft_setup.h"
#include "aircraft/plane_file.h"
#include "cli/option_reader.h"
#include "plane/plane_warnings.h"
#include "platform/services.h"
#include "run/plane_question.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

constexpr double fin_height_share = 0.25;       // of the wing half-span
constexpr double tailplane_span_share = 0.36;   // of the wing half-span

// The shortest text that reads back as exactly this value, the same in every locale.
template <typename Number>
std::string exact(Number value) {
    // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
    // error code needs no check.
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void print_value(const char* name, const std::string& value, int value_index) {
    std::printf("%-20s %-24s %s\n", name, value.c_str(), plane_file_values_read[value_index] ? "file" : "default");
}

}  // namespace

std::optional<std::string> parse_plane_options(std::span<const std::string_view> words, PlaneOptions& options) {
    // The flag counts only as the first word; after FILE it stays among the words given to
    // read_one_file.
    if (!words.empty() && words.front() == "--strict") {
        options.strict = true;
        words = words.subspan(1);
    }
    return read_one_file(words, "plane needs exactly one FILE", options.plane_file);
}

int run_plane_command(const PlaneOptions& options) {
    PlaneFileQuestion question{options.plane_file};
    // The services keep a bare pointer to a local object, so it is taken back before either
    // return.
    platform::services().question = &question;
    const bool set_up = set_up_aircraft(options.plane_file.c_str());
    platform::services().question = nullptr;
    if (!set_up) {
        return plane_file_status;
    }

    const AircraftParams& p = aircraft_params;
    const char* number_names[] = {"thrust_coef", "drag_coef", "lift_coef", "gravity",
                                  "roll_coef", "pitch_coef", "view_scale"};
    const auto numbers = plane_numbers(p);
    // The index ties each name, number and source mark together, so all three must keep file
    // order; the flags follow at 7 and 8.
    for (int i = 0; i < 7; ++i) {
        print_value(number_names[i], exact(numbers[i]), i);
    }
    print_value("joystick_enabled", p.joystick_enabled ? "1 (on)" : "0 (off)", 7);
    print_value("joystick_throttle", p.joystick_throttle ? "1 (on)" : "0 (off)", 8);

    double w = wing_half_span(p.lift_coef);
    std::printf("%-20s %s\n", "wing_half_span", exact(w).c_str());
    std::printf("%-20s %s\n", "fin_height", exact(at_least_tenth(w * fin_height_share)).c_str());
    std::printf("%-20s %s\n", "tailplane_half_span", exact(at_least_tenth(w * tailplane_span_share)).c_str());
    for (int i = 0; i < shape_vertex_count; ++i) {
        const Vector3& v = aircraft_shape.vertex[i];
        std::printf("vertex %-13d %s %s %s\n", i, exact(v.x).c_str(), exact(v.y).c_str(), exact(v.z).c_str());
    }

    const std::vector<PlaneWarning> warnings =
        plane_warnings(read_plane_file_head(options.plane_file.c_str()), p, plane_file_values_read);
    for (const PlaneWarning& warning : warnings) {
        std::fprintf(stderr, "warning: %s:%d: %s\n", options.plane_file.c_str(), warning.line, warning.text.c_str());
    }
    // Warnings alone leave the status at 0; --strict turns one or more into 1.
    return options.strict && !warnings.empty() ? 1 : 0;
}

}  // namespace avilo::tool
