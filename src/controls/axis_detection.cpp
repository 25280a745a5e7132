#include "controls/axis_detection.h"

#include <cstdlib>

#include "controls/joystick.h"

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

// The throttle reads its closed end, 60, at the top of its raw travel, as (max - min) times the
// scale rounded to float: over some travels that product falls just short and the closed end
// reads a sixtieth open. The closed end is then moved in by the fewest units that close it fully;
// the stick beyond is held at the end by the reading anyway.
platform::AxisSource closing_fully(platform::AxisSource source) {
    constexpr std::int32_t most_units = 64;
    for (std::int32_t units = 0; units < most_units; ++units) {
        platform::AxisSource moved = source;
        // Reversed, the closed end is the stick's low end.
        if (source.reverse) {
            moved.min += units;
        } else {
            moved.max -= units;
        }
        if (moved.min >= moved.max) {
            break;
        }
        const auto travel = static_cast<std::uint32_t>(moved.max - moved.min);
        const platform::JoystickCaps caps{0, 0, 0, 0, 0, travel, 3};
        const JoystickReadings closed =
            joystick_readings(caps, joystick_scales(caps, 0, 0), platform::JoystickPosition{0, 0, travel, 0});
        if (closed.z == joy_z_range) {
            return moved;
        }
    }
    return source;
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
        if (!near(value, d.rest[a])) {
            d.last_move[a] = value < d.rest[a] ? -1 : 1;
            if (d.first_move[a] == 0) {
                d.first_move[a] = d.last_move[a];
            }
        }
    }
    d.still_samples = still ? d.still_samples + 1 : 0;
    const std::int32_t axis = moved_most(d);
    if (axis >= 0 && d.still_samples >= detection_still_samples && left_alone(d, axis)) {
        d.finished = true;
        if (d.centring) {
            // The last move was to the control's low end, which a joystick sends as high values.
            d.result = platform::AxisSource{axis, d.last_move[axis] < 0, d.low[axis], d.high[axis], d.last[axis]};
        } else {
            // Left at full, which a joystick sends as its low values.
            const bool full_high = std::abs(d.last[axis] - d.high[axis]) < std::abs(d.last[axis] - d.low[axis]);
            d.result = closing_fully(platform::AxisSource{axis, full_high, d.low[axis], d.high[axis]});
        }
    }
    return d.finished;
}

}  // namespace avilo
