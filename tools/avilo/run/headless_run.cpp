/*
 * Takes a scripted flight or a replay through the same steps, and whether replay_ is set decides
 * the path at each one. read_input can create the replay, so it comes before the tick counts are
 * asked for and the devices are set up.
 */
#include "run/headless_run.h"

#include <cstdio>
#include <utility>

#include "game/settings.h"
#include "run/settings_option.h"
#include "run/start_up.h"
#include "world/world.h"

namespace avilo::tool {

HeadlessRun::HeadlessRun(const FlightOptions& options) : options_(&options), file_(options.input_file) {}

HeadlessRun::HeadlessRun(const Recording& recording, std::string file)
    : file_(std::move(file)), recording_(&recording) {
    replay_.emplace(recording);
}

std::optional<int> HeadlessRun::read_input() {
    if (auto status = load_flight_input(*options_, input_)) {
        return status;
    }
    if (!input_.is_recording) {
        return std::nullopt;
    }
    if (auto status = refuse_options_beside_recording(*options_)) {
        return status;
    }
    // Points into this object's own input_, so a copied run would still refer to the first one's
    // recording.
    recording_ = &input_.recording;
    replay_.emplace(input_.recording);
    return std::nullopt;
}

// replay_ is tested first because options_ is null in a run built straight from a recording.
std::uint32_t HeadlessRun::ticks() const { return replay_ ? replay_->ticks() : options_->ticks; }

std::uint32_t HeadlessRun::steps_per_tick() const { return replay_ ? replay_->steps_per_tick() : options_->moves; }

std::optional<int> HeadlessRun::set_up() {
    if (replay_) {
        replay_->install();
        return std::nullopt;
    }
    // The script is moved out of input_ here, so a second flight under it goes through restart,
    // not set_up.
    return player_.load(*options_, std::move(input_.script));
}

std::optional<int> HeadlessRun::start() {
    if (replay_) {
        replay_->start_up();
        return std::nullopt;
    }
    return start(options_->has_plane_file, options_->plane_file);
}

// Needs options_, so it is for scripted flights; start() without arguments turns a replay away
// before it gets here.
std::optional<int> HeadlessRun::start(bool from_file, const std::string& plane_file) {
    if (options_->has_settings_file) {
        // As the window's start-up stores what it read before it sets the aircraft up.
        flight_settings = flown_settings(*options_);
        apply_flight_settings(flight_settings);
    }
    // Changes a copy, so the run's own options keep their plane for later flights.
    FlightOptions one = *options_;
    one.has_plane_file = from_file;
    one.plane_file = plane_file;
    return start_up(one);
}

void HeadlessRun::finish() {
    if (replay_) {
        replay_->finish();
    }
}

std::optional<std::uint32_t> HeadlessRun::first_difference() const {
    return replay_ ? replay_->first_difference() : std::nullopt;
}

std::optional<int> HeadlessRun::difference_status() const {
    // Tests that a tick is present, not its value, so a difference at tick 0 counts too.
    if (auto tick = first_difference()) {
        return replay_differs(file_, *tick);
    }
    return std::nullopt;
}

std::string replay_difference_text(std::uint32_t tick) {
    return "The replay differs from the recording at tick " + std::to_string(tick);
}

int replay_differs(const std::string& file, std::uint32_t tick) {
    std::fprintf(stderr, "avilo: %s: %s\n", file.c_str(), replay_difference_text(tick).c_str());
    return 3;
}

}  // namespace avilo::tool
