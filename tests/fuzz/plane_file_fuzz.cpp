// Any bytes as a plane file: read, set up, checked for the warnings of avilo plane, launched and
// flown for a few hundred steps under changing controls, each step projected and each tick
// drawn. Absurd numbers may fly to infinity or NaN; what must not happen is a crash, undefined
// behaviour, a hang, axes that stop being unit vectors, or a warning that is not one printable
// line about a line the file has.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "aircraft/aircraft_setup.h"
#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "controls/key_commands.h"
#include "fuzz_file.h"
#include "game/frame_clock.h"
#include "plane/plane_warnings.h"
#include "platform/services.h"
#include "platform/surface.h"
#include "sim/vector_helpers.h"
#include "test_support/platform_doubles.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace {

using avilo::fuzz::require;

// Draws nothing; reads every point it is handed, so a bad count or pointer shows under the
// address sanitizer, and checks the texts stay within their buffers.
class CheckingSurface final : public avilo::platform::Surface {
public:
    std::int64_t sum = 0;  // keeps the reads of the points from being optimised away

    void create_surface(std::int32_t) override {}
    void fit_to_client() override {}
    void select_colour(std::int32_t colour) override { require(colour >= 0 && colour < 16, "colour index"); }
    void select_brush(std::int32_t colour) override { require(colour >= 0 && colour < 16, "brush index"); }
    void select_fill_colour(std::int32_t colour) override { require(colour >= 0 && colour < 16, "fill index"); }
    void fill_screen() override {}
    void draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override {
        sum += left ^ top ^ right ^ bottom;
    }
    void draw_polygon(std::int32_t count, const avilo::ScreenPoint* points) override {
        require(count >= 3 && count <= 13, "polygon corner count");
        for (std::int32_t i = 0; i < count; ++i) {
            sum += points[i].x ^ points[i].y;
        }
    }
    void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        sum += x1 ^ y1 ^ x2 ^ y2;
    }
    void draw_text(std::int32_t, std::int32_t, const char* text) override {
        require(std::strlen(text) <= 18, "text longer than 18 characters");
    }
    void flip_page() override {}
    void release_surface() override {}
};

bool unit_length(const avilo::Vector3& axis) { return std::fabs(avilo::vector_length(axis) - 1.0) < 1e-6; }

// One key per tick, cycling through every command and some characters without one.
constexpr char keys[] = "a8+4s2-6i5jzt-x+\x1b" "qa6";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const avilo::fuzz::InputFile file(".pla");
    static CheckingSurface surface;
    static avilo::testing::ScriptedJoystick stick;
    static avilo::testing::AnsweringQuestion question;

    avilo::testing::reset_program_state();
    auto& services = avilo::platform::services();
    services.surface = &surface;
    services.joystick = &stick;
    services.question = &question;
    stick.attached = true;
    stick.position = {32768, 32768, 32768, 0};

    avilo::fuzz::write_input_file(file.path(), data, size);
    avilo::set_up_aircraft(file.path().c_str());
    int file_lines = 1;
    for (std::size_t i = 0; i < size; ++i) {
        file_lines += data[i] == '\n' ? 1 : 0;
    }
    for (const auto& warning : avilo::tool::plane_warnings(avilo::tool::read_plane_file_head(file.path().c_str()),
                                                           avilo::aircraft_params, avilo::plane_file_values_read)) {
        require(warning.line >= 1 && warning.line <= file_lines, "a warning names a line of the file");
        for (const char c : warning.text) {
            require(c >= ' ' && c <= '~', "a warning is printable text");
        }
    }
    avilo::create_surface();
    avilo::select_fill_colour(avilo::scene_colours.sky_colour);
    avilo::check_joystick();
    avilo::launch_aircraft();
    avilo::calibrate_joystick();

    constexpr int ticks = 30;
    constexpr int steps_per_tick = 8;
    for (int tick = 0; tick < ticks; ++tick) {
        // The stick sweeps its whole travel, with the buttons in all four combinations, and is
        // unplugged for a few ticks in the middle.
        const auto sweep = static_cast<std::uint32_t>((tick * 7919) % 65536);
        stick.position = {sweep, 65535 - sweep, (sweep * 3) % 65536, static_cast<std::uint32_t>(tick % 4)};
        stick.attached = tick < 12 || tick > 16;
        avilo::on_char(static_cast<unsigned char>(keys[tick % (sizeof keys - 1)]));
        avilo::frame_tick(steps_per_tick, [](std::uint32_t, void*) {
            const avilo::FlightState& s = avilo::flight_state;
            require(unit_length(s.forward) && unit_length(s.side) && unit_length(s.up), "axes are unit vectors");
        });
    }
    return 0;
}
