#include <cstdio>
#include <string>

#include "app/flight_replay.h"
#include "app/frame_clock.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "fly/csv_row.h"
#include "run/record_option.h"
#include "run/start_up.h"
#include "script/script_file.h"
#include "script/script_player.h"

namespace avilo::tool {
namespace {

constexpr std::size_t output_chunk = 1 << 16;  // bytes of CSV gathered before each write

struct RowContext {
    std::string& out;
    std::uint32_t tick;
    bool scene;
};

void append_step_row(std::uint32_t step, void* context) {
    auto& row = *static_cast<RowContext*>(context);
    append_csv_row(row.out, row.tick, step, row.scene);
}

// False once the output is lost.
bool write_out(std::string& text) {
    const bool written = write_output(text);
    text.clear();
    return written;
}

// Runs the ticks of M steps each, the script's events (if any) before each, and prints the
// rows. False once the output is lost: a flight whose rows can no longer go anywhere stops, and
// main's output check says why.
bool fly_ticks(const Arguments& arguments, std::uint32_t ticks, std::uint32_t moves, ScriptPlayer* player) {
    std::string out = csv_header(arguments.scene);
    for (std::uint32_t tick = 1; tick <= ticks && tick != 0; ++tick) {
        if (player != nullptr) {
            player->before_tick(tick);
        }
        if (arguments.row_every_step) {
            RowContext context{out, tick, arguments.scene};
            frame_tick(moves, append_step_row, &context);
        } else {
            frame_tick(moves);
            append_csv_row(out, tick, 0, arguments.scene);
        }
        if (out.size() >= output_chunk && !write_out(out)) {
            return false;
        }
    }
    return write_out(out);
}

int fly_recording(const Arguments& arguments, const Recording& recording) {
    if (auto status = refuse_options_beside_recording(arguments)) {
        return *status;
    }
    FlightReplay replay(recording);
    replay.install();
    RecordOption record(arguments);
    replay.start_up();
    record.started(recording.header);
    if (!fly_ticks(arguments, replay.ticks(), replay.steps_per_tick(), nullptr)) {
        return 1;
    }
    replay.finish();
    if (auto status = record.finish()) {
        return *status;
    }
    if (auto tick = replay.first_difference()) {
        std::fprintf(stderr, "avilo: %s: The replay differs from the recording at tick %u\n",
                     arguments.input_file.c_str(), static_cast<unsigned>(*tick));
        return 3;
    }
    return 0;
}

}  // namespace

int run_fly_command(const Arguments& arguments) {
    FlightInput input;
    if (auto status = load_flight_input(arguments, input)) {
        return *status;
    }
    if (input.is_recording) {
        return fly_recording(arguments, input.recording);
    }
    ScriptPlayer player;
    if (auto status = player.load(arguments, std::move(input.script))) {
        return *status;
    }
    RecordOption record(arguments);
    start_up(arguments);
    record.started(flight_header(arguments));
    if (!fly_ticks(arguments, arguments.ticks, arguments.moves, &player)) {
        return 1;
    }
    return record.finish().value_or(0);
}

}  // namespace avilo::tool
