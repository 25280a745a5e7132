#include "report/flight_report.h"

#include <atomic>
#include <cmath>

#include "aircraft/aircraft_setup.h"
#include "base/ground_contact.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "pilot_rules.h"
#include "report/pilot_rules.h"
#include "world/vector3.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

constexpr double pi = 3.141592653589793;
constexpr double air_start_height = 1000.0;  // above the ground contact level
constexpr double level_tolerance = 0.2;      // world units, one unit of the altitude text

constexpr std::uint32_t take_off_step_limit = 3000;
constexpr std::uint32_t steady_step_limit = 20000;
constexpr std::uint32_t steady_first_check = 500;
constexpr std::uint32_t steady_check_every = 100;
constexpr double steady_speed_change = 1e-5;  // over steady_check_every steps; speed text 0.001

constexpr std::uint32_t sweep_steps = 1000;
constexpr std::uint32_t sweep_settle_steps = 100;  // after these the speed keeps within sweep_band
constexpr double sweep_band = 0.05;                // speed text 5
constexpr std::uint32_t sweep_window = 200;        // the last steps, which are measured
constexpr double sweep_held_band = 0.005;          // speed text 0.5, over the window

constexpr std::uint32_t roll_step_limit = 1000;
constexpr int steepest_bank = 89;                  // degrees
constexpr double rolled_in_closeness = 1.0;        // degrees
constexpr std::uint32_t roll_in_step_limit = 1000;
constexpr std::uint32_t turn_step_limit = 20000;
constexpr double approach_height = 5.0;            // above the ground contact level
constexpr std::uint32_t approach_step_limit = 5000;
constexpr std::uint32_t wind_steps = 2000;   // of each flight into the wind
constexpr std::uint32_t wind_window = 1000;  // its last steps, which are measured

double ground_distance(const Vector3& from, const Vector3& to) {
    return std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
}

double heading(const Vector3& forward) { return std::atan2(static_cast<double>(forward.x), forward.y); }

// Runs frame ticks until the flight's after_step, called after every flight step with its
// number from 1, says it is done, and returns the number of steps. A flight that ends in the
// middle of a tick ends that tick there, as a stop does, after its current step; so a flight
// sees the same steps whatever the number of steps a tick.
template <typename Flight>
std::uint32_t fly(Flight& flight, std::uint32_t moves) {
    struct Context {
        Flight& flight;
        std::uint32_t steps;
        bool done;
    } context{flight, 0, false};
    const StepObserver observer = [](std::uint32_t, void* opaque) {
        auto& c = *static_cast<Context*>(opaque);
        if (!c.done && !c.flight.after_step(++c.steps)) {
            c.done = true;
            frame_clock.frame_stop_requested.store(true, std::memory_order_relaxed);
        }
    };
    while (!context.done) {
        frame_tick(moves, observer, &context);
    }
    frame_clock.frame_stop_requested.store(false, std::memory_order_relaxed);
    return context.steps;
}

// A launch as the key i gives it, then the model high in the air, flying level along the
// runway at this speed, wings level, with the controls centred.
void launch_in_air(double speed, double throttle) {
    launch_aircraft();
    FlightState& s = flight_state;
    s.position.z = static_cast<float>(static_cast<double>(ground_contact_height) + air_start_height);
    s.velocity = Vector3{0.0f, static_cast<float>(speed), 0.0f};
    s.throttle = throttle;
}

struct TakeOffFlight {
    bool lifts_off = false;
    bool after_step(std::uint32_t step) {
        lifts_off = flight_state.airborne != 0;
        return !lifts_off && step < take_off_step_limit;
    }
};

TakeOffFigure fly_take_off(std::uint32_t moves) {
    TakeOffFigure figure;
    figure.on_runway = flight_state.position.z == ground_contact_height;
    if (!figure.on_runway) {
        return figure;
    }
    const Vector3 start = flight_state.position;
    flight_state.throttle = 1.0;
    flight_state.elevator = -1.0;  // full up, as the pilot holds it on the runway
    TakeOffFlight flight;
    figure.steps = fly(flight, moves);
    figure.lifts_off = flight.lifts_off;
    figure.distance = ground_distance(start, flight_state.position);
    return figure;
}

struct SteadyLevelFlight {
    LevelRule rule;
    double mark = 0.0;  // the speed at the latest check
    bool steady = false;
    bool after_step(std::uint32_t step) {
        rule.after_step();
        if (step % steady_check_every == 0) {
            const double speed = flight_state.speed;
            steady = step >= steady_first_check && std::fabs(speed - mark) < steady_speed_change;
            mark = speed;
        }
        return !steady && step < steady_step_limit;
    }
};

struct SlowingFlight {
    LevelRule rule;
    bool beyond_full_up = false;
    bool after_step(std::uint32_t step) {
        beyond_full_up = rule.after_step() < -1.0;
        return !beyond_full_up && step < steady_step_limit;
    }
};

SlowestFigure fly_slowest(std::uint32_t moves) {
    launch_in_air(level_start_speed, 0.0);
    SlowingFlight flight;
    flight.rule.begin();
    const std::uint32_t steps = fly(flight, moves);
    SlowestFigure figure;
    if (!flight.beyond_full_up) {
        figure.outcome = SlowestOutcome::not_reached;
    } else if (steps == 1) {
        figure.outcome = SlowestOutcome::never_held;
    } else {
        figure.outcome = SlowestOutcome::found;
        figure.speed = flight_state.speed;
    }
    return figure;
}

// A flight that holds one speed for sweep_steps steps and measures the last sweep_window.
struct SweepFlight {
    SpeedRule rule;
    double target = 0.0;
    bool held = true;
    double window_start_height = 0.0;
    double window_ground = 0.0;  // distance over the ground in the window
    Vector3 previous{};
    bool after_step(std::uint32_t step) {
        rule.after_step();
        const FlightState& s = flight_state;
        const double off = std::fabs(s.speed - target);
        const bool in_window = step > sweep_steps - sweep_window;
        if (s.airborne == 0 || (step > sweep_settle_steps && !(off <= sweep_band)) ||
            (in_window && !(off <= sweep_held_band))) {
            held = false;
            return false;
        }
        if (in_window) {
            window_ground += ground_distance(previous, s.position);
        } else if (step == sweep_steps - sweep_window) {
            window_start_height = s.position.z;
        }
        previous = s.position;
        return step < sweep_steps;
    }
    double height_gained() const { return static_cast<double>(flight_state.position.z) - window_start_height; }
};

struct Sweeps {
    SweepFigure climb;
    SweepFigure glide;
    SweepFigure sink;
    FlightState sink_end{};  // the flight of the lowest sink, as it ended
    SpeedRule sink_rule;
};

void sweep(double throttle, std::uint32_t moves, Sweeps& out) {
    for (int speed_text = sweep_lowest_speed; speed_text <= sweep_highest_speed; ++speed_text) {
        const double speed = speed_text / 100.0;
        launch_in_air(speed, throttle);
        SweepFlight flight;
        flight.target = static_cast<float>(speed);
        flight.rule.begin(flight.target);
        fly(flight, moves);
        if (!flight.held) {
            continue;
        }
        const double gained = flight.height_gained();
        const double per_step = gained / sweep_window;
        if (throttle > 0.0) {
            if (!out.climb.found || per_step > out.climb.value) {
                out.climb = SweepFigure{true, speed_text, per_step};
            }
            continue;
        }
        if (gained < 0.0) {
            const double ratio = flight.window_ground / -gained;
            if (!out.glide.found || ratio > out.glide.value) {
                out.glide = SweepFigure{true, speed_text, ratio};
            }
        }
        if (!out.sink.found || -per_step < out.sink.value) {
            out.sink = SweepFigure{true, speed_text, -per_step};
            out.sink_end = flight_state;
            out.sink_rule = flight.rule;
        }
    }
}

struct RollFlight {
    LevelRule rule;
    bool banks = false;
    bool after_step(std::uint32_t step) {
        rule.after_step();
        banks = flight_state.up.z <= 0.0f;
        return !banks && step < roll_step_limit;
    }
};

RollFigure fly_roll(std::uint32_t moves) {
    launch_in_air(roll_start_speed, 1.0);
    flight_state.aileron = -1.0;  // full right
    RollFlight flight;
    flight.rule.begin();
    const std::uint32_t steps = fly(flight, moves);
    return RollFigure{flight.banks, steps};
}

struct TurnFlight {
    LevelRule rule;
    double bank = 0.0;
    bool rolled_in = false;
    std::uint32_t turn_steps = 0;
    double last_heading = 0.0;
    double turned = 0.0;  // radians since the bank was reached
    double path = 0.0;
    Vector3 previous{};
    bool held = false;
    bool after_step(std::uint32_t step) {
        rule.after_step();
        bank_rule_after_step(bank);
        const FlightState& s = flight_state;
        if (!(std::fabs(rule.height_error()) <= level_tolerance)) {
            return false;
        }
        const double now = heading(s.forward);
        if (!rolled_in) {
            rolled_in = std::fabs(bank_degrees() - bank) < rolled_in_closeness;
            last_heading = now;
            previous = s.position;
            return rolled_in || step < roll_in_step_limit;
        }
        turned += std::remainder(now - last_heading, 2.0 * pi);
        last_heading = now;
        path += ground_distance(previous, s.position);
        previous = s.position;
        ++turn_steps;
        if (std::fabs(turned) >= 2.0 * pi) {
            held = true;
            return false;
        }
        return turn_steps < turn_step_limit;
    }
};

// The steepest whole bank, from 89 degrees down, that the level flight at full throttle holds
// through a whole circle.
TurnFigure fly_turn(const FlightState& level_end, const LevelRule& level_rule, std::uint32_t moves) {
    TurnFigure figure;
    figure.outcome = TurnOutcome::not_held;
    for (int bank = steepest_bank; bank >= 1; --bank) {
        flight_state = level_end;
        TurnFlight flight;
        flight.rule = level_rule;
        flight.bank = bank;
        fly(flight, moves);
        if (flight.held) {
            figure = TurnFigure{TurnOutcome::held, bank, flight.path / (2.0 * pi), flight.turn_steps,
                                flight.path / flight.turn_steps};
            break;
        }
    }
    return figure;
}

struct ApproachFlight {
    SpeedRule rule;
    TouchdownFigure& figure;
    double last_vertical_speed = 0.0;
    bool after_step(std::uint32_t step) {
        rule.after_step();
        if (flight_state.airborne == 0) {
            figure.reached = true;
            figure.crashed = flight_state.crashed != 0;
            figure.sink = -last_vertical_speed;
            return false;
        }
        last_vertical_speed = flight_state.velocity.z;
        return step < approach_step_limit;
    }
};

// The glide of the lowest sink, moved down close to the ground and flown on to the touchdown.
TouchdownFigure fly_touchdown(const Sweeps& sweeps, std::uint32_t moves) {
    TouchdownFigure figure;
    if (!sweeps.sink.found) {
        return figure;
    }
    flight_state = sweeps.sink_end;
    flight_state.position.z = static_cast<float>(static_cast<double>(ground_contact_height) + approach_height);
    ApproachFlight flight{sweeps.sink_rule, figure};
    flight.last_vertical_speed = flight_state.velocity.z;
    fly(flight, moves);
    return figure;
}

// A flight that holds its rule and measures how far it comes along the take-off run's direction,
// +y, into the wind, over the last wind_window of wind_steps steps.
template <typename Rule>
struct IntoWindFlight {
    Rule rule;
    double target = 0.0;  // the speed to keep within sweep_band of, or 0 for none
    bool held = true;
    double window_start = 0.0;
    bool after_step(std::uint32_t step) {
        rule.after_step();
        const FlightState& s = flight_state;
        if (s.airborne == 0 || (target > 0.0 && step > sweep_settle_steps && !(std::fabs(s.speed - target) <= sweep_band))) {
            held = false;
            return false;
        }
        if (step == wind_steps - wind_window) {
            window_start = s.position.y;
        }
        return step < wind_steps;
    }
    double ground_speed() const { return (static_cast<double>(flight_state.position.y) - window_start) / wind_window; }
};

WindFigures fly_into_wind(const FlightFigures& figures, std::uint32_t moves) {
    WindFigures wind;
    const AirSettings given = flight_settings.air;
    if (!(given.wind_speed > 0.0)) {
        return wind;
    }
    AirSettings head = given;
    head.wind_from = 0.0;
    set_air(head);
    wind.flown = true;
    wind.wind = given.wind_speed / 100.0;

    launch_aircraft();
    wind.take_off = fly_take_off(moves);

    // Each starts at its airspeed: its velocity over the ground is that less the head wind.
    if (figures.glide.found) {
        const double speed = figures.glide.speed_text / 100.0;
        launch_in_air(speed - wind.wind, 0.0);
        IntoWindFlight<SpeedRule> glide;
        glide.target = static_cast<float>(speed);
        glide.rule.begin(glide.target);
        fly(glide, moves);
        wind.glides = glide.held;
        wind.glide_ground = glide.ground_speed();
    }

    // From the top speed, where the flight has one, which it then keeps.
    launch_in_air((figures.top.held ? figures.top.speed : level_start_speed) - wind.wind, 1.0);
    IntoWindFlight<LevelRule> level;
    level.rule.begin();
    fly(level, moves);
    wind.holds_level = level.held && std::fabs(level.rule.height_error()) <= level_tolerance;
    wind.level_ground = level.ground_speed();
    set_air(given);
    return wind;
}

}  // namespace

FlightFigures fly_test_flights(std::uint32_t moves) {
    FlightFigures figures;
    // First, from the launch of the start-up, as the pilot's first take-off.
    figures.take_off = fly_take_off(moves);

    launch_in_air(level_start_speed, 1.0);
    SteadyLevelFlight level;
    level.rule.begin();
    fly(level, moves);
    figures.top.held = std::fabs(level.rule.height_error()) <= level_tolerance;
    figures.top.steady = level.steady;
    figures.top.speed = flight_state.speed;
    const FlightState level_end = flight_state;

    figures.slowest = fly_slowest(moves);
    Sweeps sweeps;
    sweep(1.0, moves, sweeps);
    sweep(0.0, moves, sweeps);
    figures.climb = sweeps.climb;
    figures.glide = sweeps.glide;
    figures.sink = sweeps.sink;
    figures.roll = fly_roll(moves);
    if (figures.top.held) {
        figures.turn = fly_turn(level_end, level.rule, moves);
    }
    figures.touchdown = fly_touchdown(sweeps, moves);
    figures.wind = fly_into_wind(figures, moves);
    return figures;
}

}  // namespace avilo::tool
