// A long flight under random controls from a seeded generator: stick, keys, relaunches and zooms.
// After every step each axis must be a unit vector and, for a sane plane file, every number of
// the flight state finite. The suite flies 100000 steps per plane file; SOAK_STEPS=1000000 (or
// more) in the environment flies the long form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "aircraft/aircraft_setup.h"
#include "controls/joystick.h"
#include "controls/key_commands.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "platform/services.h"
#include "sim/vector_helpers.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

std::uint64_t soak_steps() {
    const char* text = std::getenv("SOAK_STEPS");
    if (text == nullptr || *text == '\0') {
        return 100000;
    }
    return std::strtoull(text, nullptr, 10);
}

bool is_unit(const Vector3& v) { return std::fabs(vector_length(v) - 1.0) < 1e-6; }

bool is_finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Case {
    const char* name;
    const char* plane_file;  // relative to the source folder
    bool stays_finite;       // the plane file's numbers keep every value finite
};

class SoakTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        testing::reset_program_state();
        platform::services().joystick = &stick_;
        platform::services().question = &question_;
    }

    testing::ScriptedJoystick stick_;
    testing::AnsweringQuestion question_;
};

// What the soak looks at after every flight step of a tick; the first broken property is kept.
struct Watch {
    std::uint64_t& steps;
    bool& climbed;
    bool stays_finite;
    std::string failure;

    void after_step() {
        ++steps;
        const FlightState& s = flight_state;
        if (!failure.empty()) {
            return;
        }
        if (!is_unit(s.forward) || !is_unit(s.side) || !is_unit(s.up)) {
            failure = "an axis is no longer a unit vector after step " + std::to_string(steps - 1);
        } else if (stays_finite && !(is_finite(s.position) && is_finite(s.velocity) && std::isfinite(s.speed) &&
                                     std::isfinite(aircraft_params.view_scale))) {
            failure = "a number of the flight is not finite after step " + std::to_string(steps - 1);
        }
        climbed = climbed || s.position.z > 10.0f;
    }
};

// Keys with a command, weighted toward the trims; 'i' (relaunch) and the zoom keys are among them.
constexpr char soak_keys[] = "8888222244446666555aazzsx++--ijt";

TEST_P(SoakTest, AxesStayUnitAndNumbersFiniteThroughoutARandomFlight) {
    const Case& c = GetParam();
    const std::string plane = std::string(AVILO_SOURCE_DIR) + "/" + c.plane_file;
    load_aircraft(plane.c_str());
    ASSERT_EQ(question_.asked, 0) << "the plane file " << plane << " is missing";
    calibrate_joystick();

    // The stick wanders in small random steps around a pull for the take-off, then a gentler one
    // in the air, and the third axis near full throttle, so the model flies for long stretches.
    std::mt19937 random(20261222u);
    std::uniform_int_distribution<std::int32_t> nudge(-1500, 1500);
    std::uniform_real_distribution<double> travel(-1.0, 1.0);
    std::uniform_int_distribution<int> per_mille(0, 999);
    std::uniform_int_distribution<int> moves(0, 6);
    std::uniform_int_distribution<std::size_t> key(0, sizeof soak_keys - 2);
    const auto wander = [&](std::uint32_t value, std::int32_t centre) {
        std::int32_t next = static_cast<std::int32_t>(value) + nudge(random);
        next += (centre - next) / 32;
        return static_cast<std::uint32_t>(next < 0 ? 0 : next > 65535 ? 65535 : next);
    };
    stick_.position = {32768, 32768, 3000, 0};

    const std::uint64_t total = soak_steps();
    std::uint64_t steps = 0;
    std::uint64_t relaunches = 0;
    bool climbed = false;  // the flight rose well above the launch height at least once
    Watch watch{steps, climbed, c.stays_finite, {}};
    while (steps < total) {
        // Between ticks: the stick moves, now and then it is unplugged or its buttons zoom, and
        // keys are typed or the controls set outright, as the window thread's commands do.
        stick_.position.x = wander(stick_.position.x, 32768);
        stick_.position.y = wander(stick_.position.y, flight_state.airborne != 0 ? 40000 : 62000);
        stick_.position.z = wander(stick_.position.z, 3000);
        stick_.position.buttons = per_mille(random) < 20 ? static_cast<std::uint32_t>(per_mille(random) % 4) : 0u;
        if (per_mille(random) < 5) {
            stick_.attached = !stick_.attached;
        }
        if (per_mille(random) < 50) {
            on_char(static_cast<unsigned char>(soak_keys[key(random)]));
        }
        if (per_mille(random) < 10) {
            flight_state.elevator = travel(random);
            flight_state.aileron = travel(random);
            flight_state.throttle = (travel(random) + 1.0) / 2.0;
        }
        // A crashed aircraft, or one far away, is soon launched again, so the flight goes on.
        if (per_mille(random) == 0 || (flight_state.crashed != 0 && per_mille(random) < 50) ||
            std::fabs(flight_state.position.x) > 5000.0f || std::fabs(flight_state.position.y) > 5000.0f) {
            launch_aircraft();
            ++relaunches;
        }

        // The tick's own phases; the last tick may run fewer steps, so the flight ends at total.
        const auto tick_steps = static_cast<std::uint32_t>(std::min<std::uint64_t>(moves(random), total - steps));
        frame_tick(tick_steps, [](std::uint32_t, void* context) { static_cast<Watch*>(context)->after_step(); },
                   &watch);
        if (!watch.failure.empty()) {
            FAIL() << watch.failure;
        }
    }
    EXPECT_GT(relaunches, 0u);
    if (c.stays_finite) {
        EXPECT_TRUE(climbed) << "the random flight never left the airfield's height";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlaneFiles, SoakTest,
    ::testing::Values(Case{"trainer", "data/trner486.pla", true}, Case{"glider", "data/glider.pla", true},
                      Case{"racer", "data/racer.pla", true},
                      Case{"odd_numbers", "tests/fuzz/corpus/plane_file/odd_numbers.pla", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace avilo
