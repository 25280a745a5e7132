/*
 * Gives each airfield marker a screen size from its ground distance to the origin, and holds the
 * pole markers' screen points within the logical screen.
 */
#include "aircraft/airfield_markers.h"

#include <cmath>

#include "base/logical_screen.h"
#include "sim/truncate.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr double one_sixth = 0.16666666666666666;

// Both ends are allowed: a value equal to high is returned unchanged.
std::int32_t clamped(std::int32_t value, std::int32_t high) {
    if (value > high) {
        return high;
    }
    if (value < 0) {
        return 0;
    }
    return value;
}

}  // namespace

// Must run again after each change of view_scale, as launch_aircraft does last.
void update_marker_sizes() {
    const double k = aircraft_params.view_scale * one_sixth;
    for (auto& marker : airfield_markers) {
        const double x = marker.position.x;
        const double y = marker.position.y;
        // With view_scale 1024, k is about 170.67; a marker at x 18, y 24 is 30 away, so 5.69
        // becomes 5.
        marker.half_size = truncate_to_int32(k / std::sqrt(y * y + x * x));
    }
    for (int i = 0; i < pole_marker_count; ++i) {
        ScreenPoint& screen = airfield_markers[i].screen;
        screen.x = clamped(screen.x, logical_width);
        screen.y = clamped(screen.y, logical_height);
    }
}

}  // namespace avilo
