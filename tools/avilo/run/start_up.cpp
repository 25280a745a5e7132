#include "run/start_up.h"

#include "controls/joystick.h"
#include "game/application.h"
#include "platform/services.h"
#include "run/plane_question.h"

namespace avilo::tool {
namespace {

// An empty name, which no file can have, makes the reader's open fail at once without reading
// anything, and with no question box installed the question answers Yes: the built-in aircraft
// then goes through the very set-up and derivations of the simulator.
constexpr const char* built_in_aircraft = "";

}  // namespace

std::optional<int> start_up(const FlightOptions& options) {
    PlaneFileQuestion question{options.plane_file};
    platform::services().question = options.has_plane_file ? &question : nullptr;
    const Loading loading = load_aircraft(options.has_plane_file ? options.plane_file.c_str() : built_in_aircraft);
    platform::services().question = nullptr;
    if (loading == Loading::run_ends) {
        return plane_file_status;
    }
    calibrate_joystick();
    return std::nullopt;
}

}  // namespace avilo::tool
