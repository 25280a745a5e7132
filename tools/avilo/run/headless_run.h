#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/frame_clock.h"
#include "recording/flight_replay.h"
#include "recording/recording_reader.h"
#include "run/flight_options.h"
#include "script/script_file.h"
#include "script/script_player.h"

namespace avilo::tool {

// What a command does with the ticks of a headless run. A command's flight hides the members it
// needs; the run calls them by name, so a flight that watches no steps costs the ticks nothing.
struct TickFlight {
    bool carry_on() const { return true; }               // asked before each tick
    bool observes_steps() const { return false; }        // whether after_step is called
    void after_step(std::uint32_t /*tick*/, std::uint32_t /*step*/) {}
    void after_tick(std::uint32_t /*tick*/) {}
};

// One flight of the tool without a window, from its set-up to its end: the aircraft of --plane
// under the --input script, if there is one, or the replay of a flight recording, which brings
// its own plane, settings, devices and ticks and is checked against its checkpoints on the way.
// The steps go in this order: read_input, set_up, start, fly, finish; a command does its own
// work between them.
class HeadlessRun {
public:
    // A flight of these options, which must outlive the run; read_input tells a script from a
    // recording.
    explicit HeadlessRun(const FlightOptions& options);
    // The replay of this recording, which must outlive the run; file names it in the messages.
    HeadlessRun(const Recording& recording, std::string file);
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Reads the --input file, if there is one. A recording refuses --plane, --ticks, --moves and
    // --controls beside it. On failure prints why and returns the exit status.
    std::optional<int> read_input();

    bool replays() const { return replay_.has_value(); }
    const Recording& recording() const { return *recording_; }  // only when it replays
    std::uint32_t ticks() const;
    std::uint32_t steps_per_tick() const;

    // Installs the flight's devices: the script's joystick, read with the --controls file, or
    // the replay's. On failure prints why and returns the exit status.
    std::optional<int> set_up();

    // The start-up: the aircraft of --plane set up and launched as by the simulator, or the
    // recording's own start-up and its check of tick 0. A plane file that cannot be opened ends
    // the start-up with the reason printed: returns status 1, and the run goes no further.
    std::optional<int> start();
    // The same with another plane file (none: the built-in aircraft) under the same script.
    std::optional<int> start(bool from_file, const std::string& plane_file);

    // Flies the ticks while the flight carries on: before each, the script's events; then its
    // flight steps; then the flight's after_tick.
    template <typename Flight>
    void fly(Flight& flight);

    // Plays the script again from its start, for a second flight under it. On failure prints why
    // and returns the exit status.
    std::optional<int> restart() { return player_.restart(); }

    // After the last tick: the replay's events that followed it and the check of its end.
    void finish();

    std::optional<std::uint32_t> first_difference() const;
    // The replay's checkpoints compared so far, its end not counted; 0 for a script's flight.
    std::uint32_t checkpoints_compared() const { return replay_ ? replay_->checkpoints_compared() : 0; }
    // Status 3, with the message replay_differs prints, once the replay differs from its recording.
    std::optional<int> difference_status() const;

private:
    template <typename Flight>
    struct StepContext {
        Flight& flight;
        std::uint32_t tick;
    };

    const FlightOptions* options_ = nullptr;  // none for the replay of a recording given whole
    std::string file_;                      // what the messages name: the --input file
    FlightInput input_;
    const Recording* recording_ = nullptr;
    std::optional<FlightReplay> replay_;
    ScriptPlayer player_;
};

// The text that tells where a replay first differs: "The replay differs from the recording at tick N".
std::string replay_difference_text(std::uint32_t tick);

// "avilo: FILE: " and that text on standard error; returns status 3.
int replay_differs(const std::string& file, std::uint32_t tick);

template <typename Flight>
void HeadlessRun::fly(Flight& flight) {
    const std::uint32_t ticks = this->ticks();
    const std::uint32_t steps = steps_per_tick();
    for (std::uint32_t tick = 1; tick <= ticks && tick != 0 && flight.carry_on(); ++tick) {
        if (!replay_) {
            player_.before_tick(tick);
        }
        if (flight.observes_steps()) {
            StepContext<Flight> context{flight, tick};
            frame_tick(steps, [](std::uint32_t step, void* opaque) {
                auto& c = *static_cast<StepContext<Flight>*>(opaque);
                c.flight.after_step(c.tick, step);
            }, &context);
        } else {
            frame_tick(steps);
        }
        flight.after_tick(tick);
    }
}

}  // namespace avilo::tool
