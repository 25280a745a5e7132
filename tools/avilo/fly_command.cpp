#include <string>

#include "app/frame_clock.h"
#include "commands.h"
#include "csv_row.h"
#include "script_player.h"
#include "standard_output.h"
#include "start_up.h"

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

}  // namespace

int run_fly_command(const Arguments& arguments) {
    ScriptPlayer player;
    if (auto status = player.load(arguments)) {
        return *status;
    }
    start_up(arguments);

    std::string out = csv_header(arguments.scene);
    for (std::uint32_t tick = 1; tick <= arguments.ticks && tick != 0; ++tick) {
        player.before_tick(tick);
        if (arguments.row_every_step) {
            RowContext context{out, tick, arguments.scene};
            frame_tick(arguments.moves, append_step_row, &context);
        } else {
            frame_tick(arguments.moves);
            append_csv_row(out, tick, 0, arguments.scene);
        }
        // A flight whose rows can no longer go anywhere stops; main's output check says why.
        if (out.size() >= output_chunk && !write_out(out)) {
            return 1;
        }
    }
    return write_out(out) ? 0 : 1;
}

}  // namespace avilo::tool
