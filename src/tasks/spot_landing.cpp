/*
 * Scores a spot landing from a stream of flight steps. The scorer compares each step with the one
 * before it through step_change, sets its flags for reaching the altitude, touching down and
 * crashing, and keeps the touchdown position. result() turns those flags into an outcome and a
 * score without changing them, so it can be asked at any point in the flight. The text functions
 * then word that result, with to_tenths doing the rounding for both the score and the distance.
 */
#include "tasks/spot_landing.h"

#include <cmath>

#include "base/ground_contact.h"
#include "tasks/flight_figures.h"
#include "sim/truncate.h"

namespace avilo {
namespace {

// The largest number to_tenths gives whole: a distance beyond it is shown as it.
constexpr double most_tenths_value = 100000000.0;

double distance_between(Vector3 a, Vector3 b) {
    const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    const double dz = static_cast<double>(a.z) - static_cast<double>(b.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void SpotLandingScorer::count_step(const FigureStep& step) {
    const StepChange change = step_change(stepped_ ? &previous_ : nullptr, step);
    // The flags are cleared before the tests below, so the launching step itself can already count
    // towards the altitude. The old touchdown_ may stay, since it is read only while landed_ is
    // set.
    if (change.launched) {
        reached_ = false;
        crashed_ = false;
        landed_ = false;
    }
    if (step.altitude >= spot_landing_altitude) {
        reached_ = true;
    }
    // A later touchdown overwrites an earlier one, so the last one is scored.
    if (reached_ && change.touched_down) {
        landed_ = true;
        touchdown_ = step.position;
    }
    if (reached_ && change.crashed) {
        crashed_ = true;
    }
    stepped_ = true;
    previous_ = step;
}

SpotLandingResult SpotLandingScorer::result() const {
    SpotLandingResult result;
    // A crash outranks any touchdown, before or after it, and leaves tenths at 0.
    if (crashed_) {
        result.outcome = SpotLandingResult::Outcome::crashed;
        return result;
    }
    if (!landed_) {
        return result;
    }
    result.outcome = SpotLandingResult::Outcome::landed;
    result.distance = distance_between(touchdown_, spot_);
    // A distance of 3.2 gives 100 - 32 = 68, so 680 tenths. Beyond 10 units the score is negative,
    // and to_tenths makes it 0.
    const double score = spot_landing_full_score - spot_landing_points_per_unit * result.distance;
    result.tenths = to_tenths(score);
    return result;
}

Vector3 spot_from_launch(Vector3 launch) { return Vector3{launch.x, launch.y, ground_contact_height}; }

std::string spot_landing_score_text(const SpotLandingResult& result) {
    if (result.outcome == SpotLandingResult::Outcome::no_landing) {
        return "no landing";
    }
    return tenths_text(result.tenths);
}

std::string spot_landing_reason_text(const SpotLandingResult& result) {
    switch (result.outcome) {
    case SpotLandingResult::Outcome::landed:
        return "landed " + tenths_text(to_tenths(result.distance)) + " from the spot";
    case SpotLandingResult::Outcome::crashed:
        return "crashed";
    case SpotLandingResult::Outcome::no_landing:
        break;
    }
    return "no landing";
}

std::int32_t to_tenths(double value) {
    // Below 0 (or NaN) is 0; a value of at least 0 plus a half, truncated, rounds halves up.
    if (!(value > 0.0)) {
        return 0;
    }
    // The cap keeps the product at 1000000000.5 or less, which fits 32 bits.
    if (value > most_tenths_value) {
        value = most_tenths_value;
    }
    return truncate_to_int32(value * 10.0 + 0.5);
}

}  // namespace avilo
