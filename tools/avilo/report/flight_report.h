#pragma once

#include <cstdint>

namespace avilo::tool {

// What the report's test flights found for one aircraft, in the flight model's own units:
// flight steps, world units, and world units per step for speeds and vertical speeds.
// docs/plane-authors.md defines each flight; report_table turns these into the units the pilot sees.

struct TakeOffFigure {
    bool on_runway = false;   // the launch put the model on the runway; a glider starts in the air
    bool lifts_off = false;
    std::uint32_t steps = 0;  // from the launch to the first step that ends in the air
    double distance = 0.0;    // over the ground, from the launch to that step
};

struct LevelFigure {
    bool held = false;
    bool steady = false;  // the speed settled before the flight's last step
    double speed = 0.0;
};

enum class SlowestOutcome { found, never_held, not_reached };

struct SlowestFigure {
    SlowestOutcome outcome = SlowestOutcome::not_reached;
    double speed = 0.0;
};

// The best of the flights that held a whole speed-text value.
struct SweepFigure {
    bool found = false;
    int speed_text = 0;  // the speed held, in speed-text units
    double value = 0.0;  // climb or sink per step, or the glide ratio
};

struct RollFigure {
    bool banks = false;
    std::uint32_t steps = 0;  // from the first step with the aileron to the wings standing vertical
};

enum class TurnOutcome { held, no_level_flight, not_held };

struct TurnFigure {
    TurnOutcome outcome = TurnOutcome::no_level_flight;
    int bank = 0;             // degrees
    double radius = 0.0;      // the path of the 360 degrees over 2 pi
    std::uint32_t steps = 0;  // for the 360 degrees
    double speed = 0.0;       // the mean over the 360 degrees: their path over their steps
};

struct TouchdownFigure {
    bool reached = false;  // the approach came down to the ground
    bool crashed = false;
    double sink = 0.0;     // downward speed of the last step in the air
};

// The flights into a steady wind, turned to blow straight against the take-off run at the speed
// the air has: only when the air has one.
struct WindFigures {
    bool flown = false;
    double wind = 0.0;           // the wind's speed, world units per step
    TakeOffFigure take_off;      // from the launch, into the wind
    bool glides = false;         // the glide at the best glide speed held that speed
    double glide_ground = 0.0;   // its speed over the ground into the wind, negative when blown back
    bool holds_level = false;    // the level flight at full throttle held its height
    double level_ground = 0.0;   // its speed over the ground into the wind
};

struct FlightFigures {
    TakeOffFigure take_off;
    LevelFigure top;
    SlowestFigure slowest;
    SweepFigure climb;  // value: height gained per step
    SweepFigure glide;  // value: distance over the ground per height lost
    SweepFigure sink;   // value: height lost per step
    RollFigure roll;
    TurnFigure turn;
    TouchdownFigure touchdown;
    WindFigures wind;
};

// Speeds of the fixed starts of the flights, in world units per step.
inline constexpr double level_start_speed = 1.0;  // speed text 100
inline constexpr double roll_start_speed = 0.3;   // speed text 30
inline constexpr int sweep_lowest_speed = 1;      // speed-text units
inline constexpr int sweep_highest_speed = 100;

// Flies every test flight with the aircraft the start-up has just loaded and launched: the
// take-off from that launch, every other flight from a launch of its own or from the end of an
// earlier flight; ticks of moves flight steps each. In air with a steady wind it then flies the
// flights of the wind figures, and leaves the air as it found it.
FlightFigures fly_test_flights(std::uint32_t moves);

}  // namespace avilo::tool
