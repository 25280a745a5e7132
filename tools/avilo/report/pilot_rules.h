#pragma once

namespace avilo::tool {

// The rules by which the report's test pilot flies. Each acts after a flight step, on the state
// that step left, and sets a control for the next step; none knows the flight model beyond the
// plane file's own coefficients. docs/plane-authors.md states each rule as it is written here.

// Holds a vertical speed with the elevator. A change of the elevator by d changes the vertical
// speed of the next step by -d x pitch_coef x speed x up_z, so the rule moves the elevator by
// (a + vz - wanted) / (pitch_coef x speed x up_z), where vz is the vertical speed the step left
// and a its change over the step, and then holds it within -1 and 1. Where that divisor is 0
// or not a number the elevator stays.
class VerticalRule {
public:
    // Starts from the controls and the vertical speed the flight has now.
    void begin();
    // After a step: sets flight_state.elevator and returns the elevator the rule asked for before
    // it was held within the stops.
    double after_step(double wanted_vertical_speed);

private:
    double elevator_ = 0.0;
    double last_vertical_speed_ = 0.0;
};

// Holds the height at which it begins: the vertical speed asked for is a tenth of the height
// below that height, so the model closes a tenth of any gap each step.
class LevelRule {
public:
    void begin();
    double after_step();           // as VerticalRule::after_step
    double height_error() const;   // the height above the start, in world units

private:
    VerticalRule vertical_;
    double start_height_ = 0.0;
};

// Holds a speed with the elevator by climbing when too fast and diving when too slow: the
// vertical speed asked for grows each step by 0.05 x (s - s' + 0.016 x (s - target)) x s / gravity,
// where s is the speed of the latest step and s' that of the step before.
class SpeedRule {
public:
    void begin(double target_speed);
    void after_step();

private:
    VerticalRule vertical_;
    double target_ = 0.0;
    double wanted_vertical_speed_ = 0.0;
    double last_speed_ = 0.0;
};

// The bank angle, from -180 to 180 degrees, positive with the right wing down.
double bank_degrees();

// Holds a bank with the aileron: aileron = -(0.5 x (target - bank) in radians / (roll_coef x
// speed)), held within -1 and 1, so that each step closes about half the gap. Where roll_coef x
// speed is 0 or not a number the aileron is centred.
void bank_rule_after_step(double target_degrees);

}  // namespace avilo::tool
