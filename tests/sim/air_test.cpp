#include "sim/air.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "aircraft/aircraft_setup.h"
#include "platform/services.h"
#include "sim/flight_step.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

AirSettings wind(double wind_speed, double wind_from) {
    AirSettings air;
    air.wind_speed = wind_speed;
    air.wind_from = wind_from;
    return air;
}

// Heights are given above the ground contact level, where the model rests.
double at_height(double height) { return height - 1.8; }

// A thermal's climb at its core in its prime, with the defaults: 4 in the altitude text's units
// a second is 0.8 units a second, 0.024 units a step of 30 ms.
constexpr double default_core_climb = 0.024;

TEST(AirTest, TheWindBlowsFromItsBearingAndExactlyAlongTheAxesAtThePointsOfTheCompass) {
    struct Case {
        const char* name;
        double wind_from;
        float x, y;  // units per step
    };
    const Case cases[] = {
        {"from +y, a head wind on the runway", 0.0, 0.0f, -0.05f},
        {"from +x", 90.0, -0.05f, 0.0f},
        {"from -y", 180.0, 0.0f, 0.05f},
        {"from -x", 270.0, 0.05f, 0.0f},
        {"a turn and a quarter", 450.0, -0.05f, 0.0f},
        {"a negative bearing", -90.0, 0.05f, 0.0f},
        {"from the north-east", 45.0, -0.035355339f, -0.035355339f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AirSettings air = wind(5.0, c.wind_from);
        const Vector3 w = steady_wind(air);
        EXPECT_EQ(w.x, c.x);
        EXPECT_EQ(w.y, c.y);
        EXPECT_EQ(w.z, 0.0f);
        // The started air of a steady wind is that wind everywhere, high and low.
        AirState state;
        advance_air(air, state);
        for (const double z : {at_height(0.0), at_height(300.0)}) {
            const Vector3 a = air_velocity_at(air, state, 37.0, -12.0, z);
            EXPECT_EQ(a.x, w.x);
            EXPECT_EQ(a.y, w.y);
            EXPECT_EQ(a.z, 0.0f);
        }
    }
}

TEST(AirTest, GustsVaryAboutTheWindByTheirStandardDeviationWithTheTurbulencesCorrelationTime) {
    // A wind from +x blows toward -x: along it is -x, across it (to the right) +y.
    struct Case {
        const char* name;
        double turbulence;
        double correlation_steps;     // 10 s at 0 down to 1 s at 1, 30 ms a step
        double across_share, upward_share;
    };
    const Case cases[] = {
        {"smooth", 0.0, 10.0 / 0.03, 0.2, 0.0},
        {"half", 0.5, 5.5 / 0.03, 0.6, 0.25},
        {"rough", 1.0, 1.0 / 0.03, 1.0, 0.5},
    };
    constexpr int steps = 400000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AirSettings air = wind(5.0, 90.0);
        air.gusts = 4.0;
        air.turbulence = c.turbulence;
        AirState state;
        std::vector<double> along(steps), across(steps), upward(steps);
        for (int i = 0; i < steps; ++i) {
            advance_air(air, state);
            const Vector3 a = air_velocity_at(air, state, 0.0, 0.0, at_height(50.0));
            along[i] = -static_cast<double>(a.x) - 0.05;
            across[i] = a.y;
            upward[i] = a.z;
        }
        auto deviation = [](const std::vector<double>& v) {
            double sum = 0.0, squares = 0.0;
            for (const double x : v) {
                sum += x;
                squares += x * x;
            }
            const double mean = sum / static_cast<double>(v.size());
            return std::sqrt(squares / static_cast<double>(v.size()) - mean * mean);
        };
        EXPECT_NEAR(deviation(along), 0.04, 0.004);
        EXPECT_NEAR(deviation(across), 0.04 * c.across_share, 0.004 * c.across_share);
        EXPECT_NEAR(deviation(upward), 0.04 * c.upward_share, 0.004 * c.upward_share);
        // A first-order filter forgets all but 1/e of a gust in its correlation time.
        const int lag = static_cast<int>(c.correlation_steps);
        double product = 0.0, square = 0.0;
        for (int i = 0; i + lag < steps; ++i) {
            product += along[i] * along[i + lag];
            square += along[i] * along[i];
        }
        EXPECT_NEAR(product / square, std::exp(-1.0), 0.1);
    }
}

// One thermal of the default size and strength standing still at (10, 20), in its prime.
AirState one_thermal(AirSettings& air) {
    air.thermals = 1;
    AirState state;
    start_air(air, state);
    ThermalColumn& t = state.thermals[0];
    t.x = 10.0;
    t.y = 20.0;
    t.radius = air.thermal_size;
    t.strength = default_core_climb;
    t.life = 10000.0;
    t.age = 5000.0;
    return state;
}

TEST(AirTest, AThermalRisesInABellShapedCoreAndSinksInARingAroundIt) {
    struct Case {
        const char* name;
        double distance;  // from the core, in radii
        double height;    // above the ground
        double share;     // of the core's climb
    };
    const Case cases[] = {
        {"the core", 0.0, 50.0, 1.0},
        {"half out", 0.5, 50.0, 0.75 * 0.9375 * 0.9375},
        {"the core's edge", 1.0, 50.0, 0.0},
        {"the strongest sink", std::sqrt(2.0), 50.0, -0.25},
        {"the ring's edge", 2.0, 50.0, 0.0},
        {"beyond the ring", 3.0, 50.0, 0.0},
        {"on the ground", 0.0, 0.0, 0.0},
        {"half way up the lowest 10 units", 0.0, 5.0, 0.5},
        {"under the ceiling", 0.0, 135.0, 0.5},
        {"above the ceiling", 0.0, 200.0, 0.0},
    };
    AirSettings air;
    const AirState state = one_thermal(air);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double x = 10.0 + c.distance * air.thermal_size;
        const Vector3 a = air_velocity_at(air, state, x, 20.0, at_height(c.height));
        EXPECT_NEAR(a.z, c.share * default_core_climb, 1e-9);
        EXPECT_EQ(a.x, 0.0f);
        EXPECT_EQ(a.y, 0.0f);
    }

    // What rises in the core sinks in the ring: over the whole column the air's climb adds up
    // to nothing.
    double climb = 0.0, core = 0.0;
    for (double x = -40.0; x <= 60.0; x += 0.25) {
        for (double y = -30.0; y <= 70.0; y += 0.25) {
            const double z = air_velocity_at(air, state, x, y, at_height(50.0)).z;
            climb += z;
            core += z > 0.0 ? z : 0.0;
        }
    }
    EXPECT_LT(std::fabs(climb), 1e-3 * core);
}

TEST(AirTest, ThermalsLiveMinutesDriftWithTheWindAndAreBornAgainOverTheField) {
    AirSettings air = wind(5.0, 90.0);
    air.thermals = 40;  // more than the field holds
    AirState state;
    advance_air(air, state);
    ASSERT_EQ(state.thermal_count, max_thermals);
    int born = 0;
    for (int step = 0; step < 40000; ++step) {
        const AirState before = state;
        advance_air(air, state);
        for (int i = 0; i < max_thermals; ++i) {
            SCOPED_TRACE(i);
            const ThermalColumn& was = before.thermals[i];
            const ThermalColumn& is = state.thermals[i];
            if (is.age == was.age + 1.0) {
                ASSERT_EQ(is.x, was.x - 0.05) << "step " << step;
                ASSERT_EQ(is.y, was.y);
                continue;
            }
            ++born;
            ASSERT_TRUE(was.age + 1.0 >= was.life || was.x - 0.05 < -160.0) << "replaced before its time";
            EXPECT_EQ(is.age, 0.0);
            EXPECT_GE(is.life, 6000.0);
            EXPECT_LE(is.life, 12000.0);
            EXPECT_LE(std::fabs(is.x), 120.0);
            EXPECT_LE(std::fabs(is.y), 120.0);
            EXPECT_GE(is.radius, 0.8 * 20.0);
            EXPECT_LE(is.radius, 1.2 * 20.0);
            EXPECT_GE(is.strength, 0.7 * default_core_climb);
            EXPECT_LE(is.strength, default_core_climb);
        }
    }
    EXPECT_GT(born, 40);

    air.thermals = -3;
    AirState none;
    advance_air(air, none);
    EXPECT_EQ(none.thermal_count, 0);
}

TEST(AirTest, AGliderCirclingInAThermalClimbsAndOutsideItSinks) {
    // The shipped glider, motor off, full up elevator, held in a bank of about 20 degrees for two
    // minutes, in the weakest thermal the defaults give (70 % of the climb, 80 % of the radius),
    // or as far from it as from any.
    struct Case {
        const char* name;
        double away;         // from the core, world units
        bool climbs;
    };
    const Case cases[] = {
        {"circling in the thermal", 0.0, true},
        {"circling away from it", 200.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        testing::AnsweringQuestion answer;
        platform::services().question = &answer;
        ASSERT_TRUE(set_up_aircraft(AVILO_SOURCE_DIR "/data/glider.pla"));
        launch_aircraft();
        AirState& state = air_state;
        state = one_thermal(flight_settings.air);
        state.thermals[0].strength = 0.7 * default_core_climb;
        state.thermals[0].radius = 0.8 * flight_settings.air.thermal_size;
        state.thermals[0].life = 1e9;
        constexpr float start_height = 40.0f;
        flight_state.position = Vector3{static_cast<float>(10.0 + c.away), 20.0f, start_height};
        flight_state.velocity = Vector3{0.0f, 0.1f, 0.0f};
        flight_state.throttle = 0.0;
        flight_state.elevator = -0.9;
        flight_state.airborne = 1;
        for (int step = 0; step < 4000; ++step) {
            // The pilot holds the bank: the wing's tilt, side.z, at -0.35.
            flight_state.aileron = std::fmax(-1.0, std::fmin(1.0, 20.0 * (-0.35 - flight_state.side.z)));
            flight_step();
            ASSERT_EQ(flight_state.airborne, 1) << "step " << step;
        }
        if (c.climbs) {
            EXPECT_GT(flight_state.position.z, start_height + 20.0f);
        } else {
            EXPECT_LT(flight_state.position.z, start_height - 20.0f);
        }
    }
}

}  // namespace
}  // namespace avilo
