/*
 * Turns the state a flight step left in the shared flight_state into elevator and aileron settings
 * for the next one. The height and speed rules only work out a wanted vertical speed and hand it
 * to their own VerticalRule, which sets the elevator. A rule object needs begin before its first
 * after_step, then one after_step per flight step, because it measures change against the step
 * before. The bank rule keeps nothing between calls.
 */
#include "report/pilot_rules.h"

#include <cmath>

#include "sim/vector_helpers.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

constexpr double pi = 3.141592653589793;
constexpr double height_closing_share = 0.1;  // of the height error, closed each step
constexpr double speed_rule_gain = 0.05;
constexpr double speed_rule_pull = 0.016;     // of the speed error, against its change per step
constexpr double bank_closing_share = 0.5;    // of the bank error, closed each step

bool usable(double divisor) { return divisor != 0.0 && std::isfinite(divisor); }

}  // namespace

void VerticalRule::begin() {
    elevator_ = flight_state.elevator;
    last_vertical_speed_ = flight_state.velocity.z;
}

double VerticalRule::after_step(double wanted_vertical_speed) {
    const FlightState& s = flight_state;
    const double vertical_speed = s.velocity.z;
    const double change = vertical_speed - last_vertical_speed_;
    last_vertical_speed_ = vertical_speed;
    const double effect = aircraft_params.pitch_coef * s.speed * s.up.z;
    double asked = elevator_;
    if (usable(effect)) {
        // Without an elevator change the vertical speed is taken to go on changing as it did, so
        // change is added to it. With change 0.01, vertical speed 0.02, wanted 0 and effect 0.1,
        // the elevator moves by 0.3.
        asked = elevator_ + (change + vertical_speed - wanted_vertical_speed) / effect;
        // NaN stays as the elevator was, as a key would leave it.
        if (!std::isnan(asked)) {
            // Keeps the clamped value, so after a long time at a stop the next correction starts
            // from the stop.
            elevator_ = clamp_unit(asked);
        }
    }
    flight_state.elevator = elevator_;
    return asked;
}

void LevelRule::begin() {
    vertical_.begin();
    start_height_ = flight_state.position.z;
}

double LevelRule::after_step() { return vertical_.after_step(-height_closing_share * height_error()); }

double LevelRule::height_error() const { return static_cast<double>(flight_state.position.z) - start_height_; }

void SpeedRule::begin(double target_speed) {
    vertical_.begin();
    target_ = target_speed;
    wanted_vertical_speed_ = 0.0;
    last_speed_ = vector_length(flight_state.velocity);
}

void SpeedRule::after_step() {
    const double speed = flight_state.speed;
    // At constant energy, speed times its change equals gravity times the height gained, so this
    // factor turns a speed change into a climb.
    const double climb_per_speed = speed / aircraft_params.gravity;
    const double change =
        speed_rule_gain * (speed - last_speed_ + speed_rule_pull * (speed - target_)) * climb_per_speed;
    last_speed_ = speed;
    // A change that is not finite, as from zero gravity, must not enter the running sum, which
    // would never recover.
    if (std::isfinite(change)) {
        wanted_vertical_speed_ += change;
    }
    vertical_.after_step(wanted_vertical_speed_);
}

double bank_degrees() {
    const FlightState& s = flight_state;
    return std::atan2(-static_cast<double>(s.side.z), static_cast<double>(s.up.z)) * 180.0 / pi;
}

void bank_rule_after_step(double target_degrees) {
    const double effect = aircraft_params.roll_coef * flight_state.speed;
    const double gap = (target_degrees - bank_degrees()) * pi / 180.0;
    const double aileron = usable(effect) ? -clamp_unit(bank_closing_share * gap / effect) : 0.0;
    flight_state.aileron = std::isnan(aileron) ? 0.0 : aileron;
}

}  // namespace avilo::tool
