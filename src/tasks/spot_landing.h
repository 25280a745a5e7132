#pragma once

#include <cstdint>
#include <string>

#include "tasks/figure_step.h"
#include "world/vector3.h"

namespace avilo {

// The altitude text's number a flight must show before a touchdown lands on the spot or a crash
// loses the task.
inline constexpr std::int32_t spot_landing_altitude = 50;
// The score of a touchdown on the spot itself, and the points a world unit away from it costs.
inline constexpr double spot_landing_full_score = 100.0;
inline constexpr double spot_landing_points_per_unit = 10.0;

// How a spot landing ended, and its score in tenths of a point.
struct SpotLandingResult {
    enum class Outcome { no_landing, landed, crashed };
    Outcome outcome = Outcome::no_landing;
    double distance = 0.0;      // landed: world units from the spot to the touchdown step's position
    std::int32_t tenths = 0;    // landed or crashed: the score in tenths, 0 to 1000
};

// Scores a spot landing one flight step at a time, in the order the steps were flown. It holds a
// few numbers and allocates nothing, so the window can feed it every step of a live flight. A
// launch (the first step, or a change of the launches) begins the task afresh.
class SpotLandingScorer {
public:
    // The spot: the point on the ground at the launch position (spot_from_launch).
    explicit SpotLandingScorer(Vector3 spot) : spot_(spot) {}

    // A flight step, as figure_step_from_world reads it after the step.
    void count_step(const FigureStep& step);

    SpotLandingResult result() const;

private:
    Vector3 spot_;
    bool stepped_ = false;
    FigureStep previous_;
    bool reached_ = false;       // the altitude text has shown spot_landing_altitude since the launch
    bool crashed_ = false;       // a crash came after that
    bool landed_ = false;        // a touchdown came after that
    Vector3 touchdown_{};        // the position of the last such touchdown's step
};

// The spot for a launch at that position: the point on the ground below it. A powered model
// launches on the ground, so its spot is its launch point; a glider launches in the air, and
// its spot is the point of the ground it was launched above.
Vector3 spot_from_launch(Vector3 launch);

// The score as the tool prints it: "68.0", or "no landing".
std::string spot_landing_score_text(const SpotLandingResult& result);

// What gave the score: "landed 3.2 from the spot", "crashed" or "no landing".
std::string spot_landing_reason_text(const SpotLandingResult& result);

// A number of at least 0 to one decimal, halves up, in tenths: 0.25 is 3, 0.249 is 2.
std::int32_t to_tenths(double value);

}  // namespace avilo
