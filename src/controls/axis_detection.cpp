#include "controls/axis_detection.h"

#include <cstdlib>

namespace avilo {
namespace {

bool near(std::int32_t a, std::int32_t b) { return std::abs(a - b) < detection_move; }

// The axis that covered the most travel, the lowest of equals; -1 when none covered enough.
std::int32_t moved_most(const AxisDetection& d) {
    std::int32_t best = -1;
    std::int32_t best_travel = detection_travel - 1;
    for (std::int32_t a = 0; a < d.axis_count; ++a) {
        const std::int32_t travel = d.high[a] - d.low[a];
        if (travel > best_travel && d.first_move[a] != 0) {
            best = a;
            best_travel = travel;
        }
    }
    return best;
}

bool left_alone(const AxisDetection& d, std::int32_t axis) {
    const std::int32_t now = d.last[axis];
    if (d.centring) {
        return near(now, d.rest[axis]) && d.low[axis] <= d.rest[axis] - detection_move &&
               d.high[axis] >= d.rest[axis] + detection_move;
    }
    return near(now, d.low[axis]) || near(now, d.high[axis]);
}

}  // namespace

void start_axis_detection(AxisDetection& detection, const platform::ControllerInputs& rest, bool centring) {
    detection = AxisDetection{};
    detection.centring = centring;
    detection.axis_count = rest.axis_count;
    for (std::int32_t a = 0; a < rest.axis_count; ++a) {
        detection.rest[a] = detection.low[a] = detection.high[a] = detection.last[a] = rest.axes[a];
    }
}

bool take_detection_sample(AxisDetection& detection, const platform::ControllerInputs& sample) {
    AxisDetection& d = detection;
    if (d.finished || sample.axis_count != d.axis_count) {
        return d.finished;
    }
    bool still = true;
    for (std::int32_t a = 0; a < d.axis_count; ++a) {
        const std::int16_t value = sample.axes[a];
        if (std::abs(value - d.last[a]) >= detection_still) {
            still = false;
        }
        d.last[a] = value;
        d.low[a] = value < d.low[a] ? value : d.low[a];
        d.high[a] = value > d.high[a] ? value : d.high[a];
        if (d.first_move[a] == 0 && !near(value, d.rest[a])) {
            d.first_move[a] = value < d.rest[a] ? -1 : 1;
        }
    }
    d.still_samples = still ? d.still_samples + 1 : 0;
    const std::int32_t axis = moved_most(d);
    if (axis >= 0 && d.still_samples >= detection_still_samples && left_alone(d, axis)) {
        d.finished = true;
        d.result = platform::AxisSource{axis, d.first_move[axis] > 0, d.low[axis], d.high[axis]};
    }
    return d.finished;
}

}  // namespace avilo
