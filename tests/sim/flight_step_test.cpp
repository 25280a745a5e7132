/*
 * Drives the flight model one step at a time and checks the result, often to the last bit, since
 * rounding and the order of operations are part of what is pinned down. The aircraft, its
 * parameters, the air settings and the flight all live in program-wide state, so a test writes the
 * fields it needs, calls flight_step and reads the same fields back. The fixture gives each test a
 * reset program with the built-in trainer launched in it. The earlier tests isolate single rules
 * of the step, such as ground contact, crashes, the order of the forces and the axes. The later
 * ones fly whole flights in wind, gusts and thermals and compare tracks, ground runs or hashes.
 */
#include "sim/flight_step.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "aircraft/aircraft_setup.h"
#include "game/state_hash.h"
#include "sim/air.h"
#include "platform/services.h"
#include "sim/vector_helpers.h"
#include "test_support/platform_doubles.h"
#include "view/instrument_texts.h"
#include "world/world.h"

namespace avilo {
namespace {

// Comparing bit patterns is stricter than comparing floats: 0.0 and -0.0 differ, a NaN equals
// itself, and a change of one unit in the last place shows.
std::array<std::uint32_t, 3> bits(const Vector3& v) {
    return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
            std::bit_cast<std::uint32_t>(v.z)};
}

// The three form the level attitude with the nose along the runway: forward cross up gives side, y
// cross z being x, which is also how a new side axis is derived.
constexpr Vector3 world_side{1.0f, 0.0f, 0.0f};
constexpr Vector3 world_forward{0.0f, 1.0f, 0.0f};
constexpr Vector3 world_up{0.0f, 0.0f, 1.0f};

// The up axis of a wing banked by 1.88 radians about the y axis.
constexpr Vector3 banked_up{0x1.e7b812p-1f, 0.0f, -0x1.379a76p-2f};

class FlightStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because everything below writes program-wide state, and the
        // question double must be in place before set_up_aircraft asks its question.
        testing::reset_program_state();
        platform::services().question = &answer;
        // An empty name opens no file, and answering Yes flies the built-in trainer.
        set_up_aircraft("");
        launch_aircraft();
    }

    // No thrust, lift, drag, elevator force or gravity: the new velocity is the old one.
    static void still_air_high_up(Vector3 velocity) {
        // Lift and elevator force vanish through their coefficients, so a test may still set any
        // elevator. A test that wants one of these forces has to set it after this call.
        aircraft_params.lift_coef = 0.0;
        aircraft_params.pitch_coef = 0.0;
        flight_state.gravity_vector = Vector3{0.0f, 0.0f, 0.0f};
        // Only the drag in force is cleared. saved_drag_coef keeps its value, and a step that
        // leaves the ground puts it back in force, so the call is repeated before each step that
        // needs a dragless start.
        flight_state.current_drag_coef = 0.0;
        flight_state.throttle = 0.0;
        // A height of 20 is far above the contact level of -1.8, so the ground rules cannot
        // interfere with the step.
        flight_state.position = Vector3{0.0f, 0.0f, 20.0f};
        flight_state.velocity = velocity;
        flight_state.airborne = 1;
    }

    // An ASSERT ends only the function it stands in, so a caller has to wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    static void expect_unit_axes() {
        for (const Vector3* axis : {&flight_state.forward, &flight_state.side, &flight_state.up}) {
            const double length = vector_length(*axis);
            ASSERT_TRUE(std::isfinite(length));
            ASSERT_NEAR(length, 1.0, 1e-6);
        }
    }

    // The services keep a pointer to this object after SetUp returns, which is why it is a member
    // and not a local there.
    testing::AnsweringQuestion answer;
};

TEST_F(FlightStepTest, TheFirstStepAfterAPoweredLaunchRollsOnTheGround) {
    flight_step();
    // The speed is measured before the forces act: it is the launch velocity, 0.01 as a float, and
    // not the new 0.009934.
    EXPECT_EQ(flight_state.speed, 0.009999999776482582);
    // The position moves by the new velocity: -4 + 0.009934 gives -3.990066. That velocity is 0.01
    // less 0.66 % of drag, so this step still flew with the coefficient 0.0066. The ground's 0.03
    // comes into force only at its end, for the next step.
    EXPECT_EQ(bits(flight_state.position), bits(Vector3{4.5f, -3.9900661f, -1.7999999523162842f}));
    EXPECT_EQ(bits(flight_state.velocity), bits(Vector3{0.0f, 0.009934f, 0.0f}));
    EXPECT_EQ(flight_state.current_drag_coef, 0.03);
    EXPECT_EQ(flight_state.airborne, 0);
    EXPECT_EQ(flight_state.crashed, 0);
    EXPECT_EQ(bits(flight_state.forward), bits(world_forward));
    EXPECT_EQ(bits(flight_state.side), bits(world_side));
    EXPECT_EQ(bits(flight_state.up), bits(world_up));
}

// From 0.01 the speed needs about 3150 steps at 0.97 a step to come down to the last subnormals,
// so 5000 leave room to settle.
TEST_F(FlightStepTest, RollingWithTheThrottleClosedEndsAtATinySubnormalSpeed) {
    // Drag takes 3 % a step until 3 % of the speed rounds to nothing: sixteen of the smallest
    // subnormal floats. A processor that flushes subnormals to zero would stop at 0.
    for (int i = 0; i < 5000; ++i) {
        flight_step();
    }
    // Counted in smallest subnormals, 17 becomes 17 - 0.51 = 16.49 and rounds to 16, while 16
    // becomes 15.52 and rounds back to 16, where it stays. The forward axis must still come out
    // exact from a velocity this small.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(flight_state.velocity.y), 16u);
    EXPECT_EQ(bits(flight_state.forward), bits(world_forward));
    EXPECT_EQ(flight_state.airborne, 0);
}

TEST_F(FlightStepTest, FullThrottleRollsAtThrustOverGroundDragAndLiftsOffOnlyWithFullUpElevator) {
    flight_state.throttle = 1.0;
    // The second round goes on from the speed the first one reached, so half up elevator is tried
    // at full rolling speed for all 2000 steps.
    for (const double elevator : {0.0, -0.5}) {
        SCOPED_TRACE(elevator);
        flight_state.elevator = elevator;
        for (int i = 0; i < 2000; ++i) {
            flight_step();
            ASSERT_EQ(flight_state.airborne, 0);
        }
        // The speed settles where drag equals thrust: 0.03 * v = 0.0035 gives v = 0.11667. After
        // 2000 steps the remaining difference has shrunk by 0.97^2000 and is far below the
        // tolerance.
        EXPECT_NEAR(flight_state.speed, 0.0035 / 0.03, 1e-6);
        EXPECT_EQ(flight_state.current_drag_coef, 0.03);
    }
    flight_state.elevator = -1.0;
    flight_step();
    // One step is enough because the aircraft already rolls at its top speed. Leaving the ground
    // also swaps the ground drag of 0.03 for the flying 0.0066.
    EXPECT_EQ(flight_state.airborne, 1);
    EXPECT_EQ(flight_state.current_drag_coef, 0.0066);
}

TEST_F(FlightStepTest, ATouchdownCrashesOnlyBelowTheDoubleSinkRate) {
    struct Case {
        const char* name;
        float sink;  // the new vertical velocity, units per step
        std::int32_t crashed;
        float velocity_z;  // after the step
        double drag_coef;
        double aileron;
    };
    // The sink rate is a float compared with the double -0.03. The float nearest to -0.03 is
    // -0.0299999993, just above the limit, so it lands; its neighbour -0.0300000012 is below and
    // crashes. A limit written as a float would move this boundary.
    const Case cases[] = {
        {"-0.03 as a float lies above the double -0.03", -0.029999999329447746f, 0, 0.0f, 0.03, 0.25},
        {"the next float below crashes", -0.030000001192092896f, 1, -0.030000001192092896f, 0.066, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        aircraft_params.lift_coef = 0.0;
        flight_state.gravity_vector = Vector3{0.0f, 0.0f, 0.0f};
        flight_state.saved_drag_coef = flight_state.current_drag_coef = 0.0066;
        // With the nose level along y, thrust and drag have no vertical part, and gravity, lift
        // and elevator are zero, so the sink set here reaches the touchdown test unchanged.
        flight_state.forward = world_forward;
        flight_state.side = world_side;
        flight_state.up = world_up;
        // The step ends at about -1.79 - 0.03 = -1.82, below the contact level, so the touchdown
        // happens within this one step.
        flight_state.position = Vector3{4.5f, 0.0f, -1.79f};
        flight_state.velocity = Vector3{0.0f, 0.0f, c.sink};
        flight_state.throttle = 0.5;
        flight_state.elevator = 0.0;
        flight_state.aileron = 0.25;
        flight_state.airborne = 1;
        flight_step();
        EXPECT_EQ(flight_state.crashed, c.crashed);
        EXPECT_EQ(flight_state.airborne, 0);
        // Either way the height is put back to the contact level as a float. A landing also clears
        // the vertical velocity, while a crash keeps it.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(flight_state.position.z),
                  std::bit_cast<std::uint32_t>(-1.7999999523162842f));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(flight_state.velocity.z), std::bit_cast<std::uint32_t>(c.velocity_z));
        EXPECT_EQ(flight_state.current_drag_coef, c.drag_coef);
        EXPECT_EQ(flight_state.aileron, c.aileron);
        EXPECT_EQ(flight_state.throttle, c.crashed ? 0.0 : 0.5);
    }
}

TEST_F(FlightStepTest, ACrashMultipliesTheDragInForceOnce) {
    struct Case {
        const char* name;
        std::int32_t airborne, crashed;
        double drag_before, drag_after;
    };
    // The factor is ten and applies to whichever coefficient is in force: 0.0066 becomes 0.066 in
    // flight and 0.03 becomes 0.3 on the ground. The crashed flag stops a second multiplication,
    // or a wreck that keeps hitting the ground would gain a factor of ten at each step.
    const Case cases[] = {
        {"from flight", 1, 0, 0.0066, 0.066},
        {"on a step that began on the ground", 0, 0, 0.03, 0.3},
        {"a wreck that hits again", 0, 1, 0.066, 0.066},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flight_state.position = Vector3{4.5f, 0.0f, -1.8f};
        flight_state.velocity = Vector3{0.0f, 0.1f, -0.05f};
        flight_state.airborne = c.airborne;
        flight_state.crashed = c.crashed;
        flight_state.current_drag_coef = c.drag_before;
        flight_state.elevator = 0.5;
        flight_state.throttle = 0.5;
        flight_state.aileron = 0.0;
        flight_step();
        EXPECT_EQ(flight_state.crashed, 1);
        EXPECT_EQ(flight_state.current_drag_coef, c.drag_after);
        EXPECT_LT(flight_state.velocity.z, -0.03f);
        // A wreck keeps whatever control positions it has; only the crash itself sets them.
        EXPECT_EQ(flight_state.elevator, c.crashed ? 0.5 : 0.0);
        EXPECT_EQ(flight_state.throttle, c.crashed ? 0.5 : 0.0);
        EXPECT_EQ(flight_state.aileron, c.crashed ? 0.0 : 1.0);
    }
}

TEST_F(FlightStepTest, TheCrashStepPushesWithTheOldControlsAndBanksWithTheNewAileron) {
    // The descent from -1.7 at 0.2 a step ends near -1.9 and is far faster than 0.03, so the step
    // is certain to crash. Both later runs start from this same copy.
    const FlightState before = [] {
        FlightState s = flight_state;
        s.position = Vector3{4.5f, 0.0f, -1.7f};
        s.velocity = Vector3{0.02f, 0.1f, -0.2f};
        s.throttle = 1.0;
        s.elevator = 0.5;
        s.aileron = 0.0;
        s.airborne = 1;
        return s;
    }();
    flight_state = before;
    flight_step();
    ASSERT_EQ(flight_state.crashed, 1);
    const FlightState crashed = flight_state;

    // The same step for a wreck that already holds full aileron but the old throttle and
    // elevator: it must fly exactly the same.
    flight_state = before;
    // With the flag already set the step leaves the controls alone, so full aileron has to be
    // given by hand to match what the crash sets.
    flight_state.crashed = 1;
    flight_state.aileron = 1.0;
    flight_step();
    // Only the velocity and the axes are compared. Drag, throttle and elevator do differ
    // afterwards, because the crash changes them and the wreck keeps its own.
    EXPECT_EQ(bits(crashed.velocity), bits(flight_state.velocity));
    EXPECT_EQ(bits(crashed.forward), bits(flight_state.forward));
    EXPECT_EQ(bits(crashed.side), bits(flight_state.side));
    EXPECT_EQ(bits(crashed.up), bits(flight_state.up));

    // Without the bank the side axis would come out otherwise.
    flight_state = before;
    flight_state.crashed = 1;
    flight_step();
    EXPECT_NE(bits(crashed.side), bits(flight_state.side));
}

TEST_F(FlightStepTest, TheNewVelocityAddsTheForcesFirstAndTheOldVelocityLast) {
    // Along x: gravity and elevator force of 2^-53 each, lift of 2^-24 and an old velocity of
    // 1. Summed in order, the two smallest terms make 2^-52 and lift the float sum above the
    // halfway point 1 + 2^-24; added to the velocity one at a time they would each be lost to
    // ties-to-even, and the float would round down to 1.
    still_air_high_up(Vector3{1.0f, 0.0f, 0.0f});
    // At a speed of 1 the coefficients act at their face value, and the elevator of -1 makes its
    // force point along +up, so all the terms add up with the same sign.
    flight_state.gravity_vector = Vector3{0x1p-53f, 0.0f, 0.0f};
    flight_state.up = Vector3{1.0f, 0.0f, 0.0f};
    flight_state.elevator = -1.0;
    aircraft_params.pitch_coef = 0x1p-53;
    aircraft_params.lift_coef = 0x1p-24;
    flight_step();
    // The expected value is 1 + 2^-23, the next float after 1.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(flight_state.velocity.x), std::bit_cast<std::uint32_t>(0x1.000002p0f));
}

TEST_F(FlightStepTest, AZeroAileronOfEitherSignNormalisesTheSideAxisOnce) {
    // Along this velocity under this banked up axis, normalising the side axis a second time
    // moves its y component by one unit in the last place.
    const Vector3 velocity{1.88f, 0.1f, 0.0f};
    // These calls repeat the step's own derivation: forward from the velocity, then side from
    // forward and the old up axis.
    Vector3 forward, scratch, once, twice;
    vector_normalize(velocity, forward);
    vector_cross(forward, banked_up, scratch);
    vector_normalize(scratch, once);
    vector_normalize(once, twice);
    // This checks the premise: if both results had the same bits, the cases below could not tell
    // one normalising from two.
    ASSERT_NE(bits(once), bits(twice));

    struct Case {
        const char* name;
        double aileron;
        Vector3 side;
    };
    // The bank is skipped on a comparison with zero, which -0.0 also meets. With 1e-300 the added
    // product is lost in rounding, but the second normalising still runs and leaves its trace.
    const Case cases[] = {
        {"zero", 0.0, once},
        {"negative zero", -0.0, once},
        {"a bank too small to move the axis", 1e-300, twice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        still_air_high_up(velocity);
        flight_state.up = banked_up;
        flight_state.aileron = c.aileron;
        flight_step();
        EXPECT_EQ(bits(flight_state.forward), bits(forward));
        EXPECT_EQ(bits(flight_state.side), bits(c.side));
    }
}

TEST_F(FlightStepTest, AGliderLeavesTheLaunchInTheAirTurningTowardPlusX) {
    aircraft_params.thrust_coef = 0.002;
    // The launch depends on the thrust coefficient, so the one done in SetUp for the trainer has
    // to be repeated after the change.
    launch_aircraft();
    flight_step();
    EXPECT_EQ(flight_state.airborne, 1);
    EXPECT_EQ(flight_state.current_drag_coef, flight_state.saved_drag_coef);
    EXPECT_GT(flight_state.position.z, -1.8f);
    EXPECT_GT(flight_state.forward.x, 0.99f);
    EXPECT_GT(flight_state.forward.y, 0.0f);
}

// A landing stores the height as the float -1.8, which is above the double limit. Resting at that
// height is therefore not enough to count as ground contact; the step must also push the aircraft
// slightly down.
TEST_F(FlightStepTest, TheGroundTestIsStrictlyBelowTheDoubleContactLevel) {
    struct Case {
        const char* name;
        double zsum;
        bool on_ground;
    };
    const Case cases[] = {
        {"exactly -1.8 is still in the air", -1.8, false},
        {"the next double below is on the ground", std::nextafter(-1.8, -2.0), true},
        {"-1.8 as a float lies above the double", -1.7999999523162842, false},
        {"NaN compares false", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ends_on_ground(c.zsum), c.on_ground);
    }
}

TEST_F(FlightStepTest, AStepWhoseAxesCannotBeNormalisedKeepsThePreviousAxes) {
    // The previous axes point the nose straight down with the wing along x.
    const Vector3 forward{0.0f, 0.0f, -1.0f};
    const Vector3 side{1.0f, 0.0f, 0.0f};
    const Vector3 up{0.0f, 1.0f, 0.0f};
    struct Case {
        const char* name;
        Vector3 velocity;
        double aileron;
        double roll_coef;
    };
    // Each case fails at a different stage: no forward axis from a zero velocity, no side axis
    // when forward is parallel to up, and no banked side axis when the bank overflows a float.
    const Case cases[] = {
        {"a new velocity of length zero", {0.0f, 0.0f, 0.0f}, 0.0, 0.133},
        {"a new velocity along the old up axis", {0.0f, 0.5f, 0.0f}, 0.0, 0.133},
        {"a bank beyond the float range", {0.5f, 0.0f, 0.0f}, 1.0, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        still_air_high_up(c.velocity);
        aircraft_params.roll_coef = c.roll_coef;
        flight_state.forward = forward;
        flight_state.side = side;
        flight_state.up = up;
        flight_state.aileron = c.aileron;
        flight_state.airborne = 0;
        flight_step();
        // The axes are replaced together or not at all. In the second case a new forward axis of
        // (0, 1, 0) could be formed, yet the old one stays, so the three never come from different
        // steps.
        EXPECT_EQ(bits(flight_state.forward), bits(forward));
        EXPECT_EQ(bits(flight_state.side), bits(side));
        EXPECT_EQ(bits(flight_state.up), bits(up));
        // The rest of the step still happens.
        EXPECT_EQ(bits(flight_state.velocity), bits(c.velocity));
        EXPECT_EQ(bits(flight_state.position), bits(Vector3{c.velocity.x, c.velocity.y, 20.0f + c.velocity.z}));
        // The step began with airborne at 0 and ended at a height near 20, so it counts as a
        // lift-off and restores the saved drag, even though the axes were kept.
        EXPECT_EQ(flight_state.airborne, 1);
        EXPECT_EQ(flight_state.current_drag_coef, flight_state.saved_drag_coef);
    }
}

TEST_F(FlightStepTest, NormalisingAnAxisRefusesZeroAndNonFiniteLengths) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vector3 v;
        bool defined;
    };
    // The smallest subnormal squared is 2^-298, which would be zero in float arithmetic but is an
    // ordinary double, so the length must not be worked out in float.
    const Case cases[] = {
        {"zero", {0.0f, 0.0f, 0.0f}, false},
        {"negative zeros", {-0.0f, -0.0f, -0.0f}, false},
        {"infinite", {0.0f, inf, 0.0f}, false},
        {"not a number", {nan, 0.0f, 0.0f}, false},
        {"the smallest subnormal", {0.0f, 0.0f, 0x1p-149f}, true},
        {"an ordinary vector", {3.0f, 0.0f, 4.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd values serve as a marker: a refused vector must leave the output exactly as it
        // was, which lets a caller keep its previous axis.
        const Vector3 untouched{7.0f, 8.0f, 9.0f};
        Vector3 out = untouched;
        EXPECT_EQ(normalize_axis(c.v, out), c.defined);
        Vector3 expected = untouched;
        if (c.defined) {
            vector_normalize(c.v, expected);
        }
        EXPECT_EQ(bits(out), bits(expected));
    }
}

TEST_F(FlightStepTest, ALongFlightUnderChangingControlsKeepsUnitAxes) {
    flight_state.throttle = 1.0;
    for (int i = 0; i < 20000; ++i) {
        if (flight_state.crashed) {
            launch_aircraft();
            flight_state.throttle = 1.0;
        }
        const double t = i * 0.01;
        // The elevator swings between -1.3 and 0.5 and the aileron between -1.2 and 1.2 before
        // clamping, so both dwell at their stops. The three periods, about 900, 480 and 2100
        // steps, drift against each other and keep producing new combinations.
        flight_state.elevator = clamp_unit(-0.4 + 0.9 * std::sin(t * 0.7));
        flight_state.aileron = clamp_unit(1.2 * std::sin(t * 1.3));
        flight_state.throttle = 0.5 + 0.5 * std::cos(t * 0.3);
        flight_step();
        ASSERT_NO_FATAL_FAILURE(expect_unit_axes()) << "step " << i;
        ASSERT_TRUE(std::isfinite(vector_length(flight_state.position))) << "step " << i;
        ASSERT_TRUE(std::isfinite(vector_length(flight_state.velocity))) << "step " << i;
    }
}

TEST_F(FlightStepTest, TheBankAddsAProductWithoutFusingIt) {
    // A wing banked by 0.00032 radians with just the aileron that levels it in one step: the
    // bank's product and the side axis cancel in z, so a fused multiply-add would change the
    // last bit of the banked side axis. Only a build that fuses (a lost -ffp-contract=off on a
    // processor with fused multiply-add) fails here.
    const Vector3 side{0x1.fffffep-1f, 0.0f, -0x1.4f8b58p-12f};
    const Vector3 up{0x1.4f8b58p-12f, 0.0f, 0x1.fffffep-1f};
    const double aileron = 0x1.8a33963f4a4b8p-6;
    flight_state.position = Vector3{4.5f, 10.0f, 5.0f};
    flight_state.velocity = Vector3{0.0f, 0.1f, 0.0f};
    flight_state.side = side;
    flight_state.up = up;
    flight_state.throttle = 0.5;
    flight_state.current_drag_coef = 0.0066;
    flight_state.airborne = 1;
    // The bank is about 0.02406 * 0.133 * 0.1 = 0.00032, the same size as the z of the side axis
    // but of opposite sign, so only rounding residue of the order of 2^-44 is left in z.
    flight_state.aileron = aileron;
    flight_step();
    EXPECT_EQ(bits(flight_state.side), bits(Vector3{1.0f, -0x1.5e83ap-16f, -0x1.2d787p-44f}));

    // The second half redoes the bank with fused operations and shows that the outcome would
    // differ, so the exact comparison above really can detect fusing.
    Vector3 scratch, side_before_bank, fused;
    vector_cross(flight_state.forward, up, scratch);
    vector_normalize(scratch, side_before_bank);
    // The grouping matches the step's, as another order could round differently. The speed read
    // here is still the one the step used, and the local up is the old axis, since the step has
    // replaced flight_state.up.
    const double bank = (aileron * aircraft_params.roll_coef) * flight_state.speed;
    scratch = Vector3{static_cast<float>(std::fma(bank, up.x, side_before_bank.x)),
                      static_cast<float>(std::fma(bank, up.y, side_before_bank.y)),
                      static_cast<float>(std::fma(bank, up.z, side_before_bank.z))};
    vector_normalize(scratch, fused);
    EXPECT_NE(bits(fused), bits(flight_state.side));
}

// The flight in moving air. The wind blows from wind_from at wind_speed (the speed text's units).
AirSettings wind(double wind_speed, double wind_from) {
    // The other settings keep their defaults, which give a steady wind without gusts or thermals.
    // Bearing 0 blows from +y, a head wind on the runway, and 90 from +x; a wind_speed of 5 moves
    // the air 0.05 units a step.
    AirSettings air;
    air.wind_speed = wind_speed;
    air.wind_from = wind_from;
    return air;
}

struct AirCase {
    const char* name;
    AirSettings air;
};

// The built-in trainer launched on the runway, in the air given.
void launch_trainer_in(const AirSettings& air) {
    testing::reset_program_state();
    testing::AnsweringQuestion answer;
    platform::services().question = &answer;
    set_up_aircraft("");
    launch_aircraft();
    flight_settings.air = air;
}

constexpr const char* glider_file = AVILO_SOURCE_DIR "/data/glider.pla";

TEST_F(FlightStepTest, InASteadyWindTheGliderFliesAsInStillAirAndDriftsWithTheWind) {
    // The glider under power, through a turn and out of it: the same flight through the air,
    // started with the same velocity through the air, whatever the wind.
    auto fly = [](const AirSettings& air, std::vector<FlightState>& track) {
        testing::reset_program_state();
        testing::AnsweringQuestion answer;
        platform::services().question = &answer;
        ASSERT_TRUE(set_up_aircraft(glider_file));
        launch_aircraft();
        flight_settings.air = air;
        const Vector3 w = steady_wind(air);
        // Adding the wind to the launch velocity gives each flight the same start relative to the
        // air; without it the glider would begin with a different airspeed and the tracks would
        // part at once.
        flight_state.velocity = Vector3{flight_state.velocity.x + w.x, flight_state.velocity.y + w.y, 0.0f};
        flight_state.position.z = 20.0f;
        flight_state.elevator = -0.8;
        for (int step = 0; step < 1500; ++step) {
            // Two short, opposite aileron pulses bring the glider into the turn and out again, so
            // the comparison covers headings along, across and against the wind.
            flight_state.aileron = step >= 300 && step < 320 ? 0.5 : step >= 900 && step < 920 ? -0.5 : 0.0;
            flight_step();
            ASSERT_EQ(flight_state.airborne, 1) << "step " << step;
            track.push_back(flight_state);
        }
    };
    std::vector<FlightState> still;
    ASSERT_NO_FATAL_FAILURE(fly(AirSettings{}, still));

    const AirCase cases[] = {
        {"a head wind of 5", wind(5.0, 0.0)},
        {"a wind of 5 from the right", wind(5.0, 90.0)},
        {"a wind of 3 from behind on the left", wind(3.0, 225.0)},
    };
    for (const AirCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FlightState> windy;
        ASSERT_NO_FATAL_FAILURE(fly(c.air, windy));
        const Vector3 w = steady_wind(c.air);
        for (std::size_t i = 0; i < still.size(); ++i) {
            // A state is recorded after its step, so entry i has drifted for i + 1 steps. In the
            // wind of 5 the drift reaches 1500 * 0.05 = 75 units, against an allowance of 0.0015.
            const double steps = static_cast<double>(i + 1);
            // Each step rounds the two positions to float, by up to 2^-17 (7.6e-6) at these
            // distances; the tracks part by less than 1e-6 a step.
            const double rounding = steps * 1e-6;
            const FlightState& a = still[i];
            const FlightState& b = windy[i];
            ASSERT_NEAR(b.position.x - steps * w.x, a.position.x, rounding) << "step " << i;
            ASSERT_NEAR(b.position.y - steps * w.y, a.position.y, rounding) << "step " << i;
            ASSERT_NEAR(b.position.z, a.position.z, rounding) << "step " << i;
            // The speed is measured through the air, so it has to match the still flight without
            // any correction for the wind.
            ASSERT_NEAR(b.speed, a.speed, 1e-6) << "step " << i;
            ASSERT_NEAR(vector_length(Vector3{b.forward.x - a.forward.x, b.forward.y - a.forward.y,
                                              b.forward.z - a.forward.z}),
                        0.0, 1e-5)
                << "step " << i;
        }
    }
}

TEST_F(FlightStepTest, AtRestOnTheRunwayTheTrainerStaysPutInAnyWindAndShowsItsAirspeed) {
    struct Case {
        const char* name;
        AirSettings air;
        const char* speed_text;  // at the end
    };
    // Gusts make the airspeed at the last step vary, so this case has no expected text, and the
    // null pointer skips that check.
    AirSettings gusty = wind(5.0, 0.0);
    gusty.gusts = 3.0;
    gusty.turbulence = 1.0;
    const Case cases[] = {
        {"a head wind of 5", wind(5.0, 0.0), "speed:   5"},
        {"a tail wind of 5", wind(5.0, 180.0), "speed:   5"},
        {"a cross wind of 5 from the left", wind(5.0, 270.0), "speed:   5"},
        {"a gusty head wind of 5", gusty, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch_trainer_in(c.air);
        const FlightState start = flight_state;
        for (int step = 0; step < 2000; ++step) {
            flight_step();
            ASSERT_EQ(flight_state.airborne, 0) << "step " << step;
        }
        // Carried along by a wind of 5, the trainer would move 100 units in 2000 steps. One unit
        // leaves room for the roll left over from the launch, about 0.01 / 0.03 = 0.33 units in
        // still air.
        EXPECT_LT(std::fabs(flight_state.position.x - start.position.x), 1.0f);
        EXPECT_LT(std::fabs(flight_state.position.y - start.position.y), 1.0f);
        EXPECT_EQ(bits(flight_state.forward), bits(start.forward)) << "the wheels hold the heading";
        EXPECT_EQ(bits(flight_state.up), bits(start.up));
        if (c.speed_text != nullptr) {
            format_instrument_texts();
            EXPECT_STREQ(instrument_texts.speed_text, c.speed_text);
        }
    }
}

TEST_F(FlightStepTest, ATakeOffIntoTheWindIsShorterOverTheGroundAndADownwindOneLonger) {
    // Full throttle and full up elevator from the launch on, until the trainer leaves the ground.
    const AirCase cases[] = {
        {"a head wind of 5", wind(5.0, 0.0)},
        {"a head wind of 1", wind(1.0, 0.0)},
        {"still air", AirSettings{}},
        {"a tail wind of 1", wind(1.0, 180.0)},
    };
    double shorter = 0.0;
    for (const AirCase& c : cases) {
        SCOPED_TRACE(c.name);
        launch_trainer_in(c.air);
        const float start_y = flight_state.position.y;
        flight_state.throttle = 1.0;
        flight_state.elevator = -1.0;
        int step = 0;
        for (; step < 1000 && flight_state.airborne == 0; ++step) {
            flight_step();
        }
        // The loop also ends after 1000 steps, so this tells a real take-off from running out of
        // steps.
        ASSERT_EQ(flight_state.airborne, 1);
        const double run = flight_state.position.y - start_y;
        EXPECT_GT(run, shorter) << "after " << step << " steps";
        EXPECT_EQ(flight_state.position.x, 4.5f) << "straight along the runway";
        shorter = run;
    }
}

TEST_F(FlightStepTest, TheSameSeedFliesTheSameFlightBitForBitAndAnotherSeedAnother) {
    AirSettings air = wind(3.0, 30.0);
    air.gusts = 3.0;
    air.turbulence = 0.6;
    air.thermals = 6;
    auto fly = [&](std::int32_t seed) {
        AirSettings seeded = air;
        seeded.air_seed = seed;
        launch_trainer_in(seeded);
        std::vector<std::uint64_t> hashes;
        for (int step = 0; step < 1200; ++step) {
            // All three controls are written before every step, so whatever a step does to them,
            // as a crash would, cannot carry over into the next one.
            flight_state.throttle = 1.0;
            flight_state.elevator = step < 60 ? -1.0 : -0.35;
            flight_state.aileron = step >= 400 && step < 420 ? -0.3 : 0.0;
            flight_step();
            // A hash per step makes the comparison cover the whole flight: two runs that part for
            // a while and meet again would still be told apart.
            hashes.push_back(state_hash(world.flight));
        }
        return hashes;
    };
    const std::vector<std::uint64_t> first = fly(7);
    EXPECT_EQ(fly(7), first);
    const std::vector<std::uint64_t> other = fly(8);
    EXPECT_NE(other.back(), first.back());
    EXPECT_NE(other[0], first[0]) << "the seed places other thermals from the first step";
}

}  // namespace
}  // namespace avilo
