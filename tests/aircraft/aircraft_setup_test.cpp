/*
 * Checks how a plane file becomes an aircraft ready to fly, in the two stages the program uses.
 * set_up_aircraft reads the file and derives the shape, gravity, saved drag and saved view scale;
 * launch_aircraft then puts the flight at its start from those values. Both work on the global
 * records and return their results there, so each test starts from a reset and reads the globals
 * afterwards. Tests of a launch must therefore set up first.
 */
#include "aircraft/aircraft_setup.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "aircraft/airfield_markers.h"
#include "sim/flight_step.h"
#include "temp_plane_file.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

std::array<std::uint32_t, 3> bits(const Vector3& v) {
    return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
            std::bit_cast<std::uint32_t>(v.z)};
}

class AircraftSetupTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }

    // The file object stays alive until set-up has returned, since set-up gets only its path. A
    // short file is enough: values it does not reach keep what they had.
    static void set_up_with(const std::string& bytes) {
        const testing::TempPlaneFile file(bytes);
        set_up_aircraft(file.path());
    }
};

// NaN compares false with everything, so its row pins down that the raise to 0.1 also happens when
// the comparison cannot be true.
TEST_F(AircraftSetupTest, AtLeastTenthRaisesShortLengthsAndNaN) {
    struct Case {
        const char* name;
        double value, expected;
    };
    const Case cases[] = {
        {"a tenth", 0.1, 0.1},
        {"longer", 0.198, 0.198},
        {"shorter", 0.06, 0.1},
        {"negative", -4.8, 0.1},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(at_least_tenth(c.value), c.expected);
    }
}

TEST_F(AircraftSetupTest, TheLiftCoefficientSizesWingFinAndTailplane) {
    struct Case {
        const char* name;
        const char* lift_line;
        float wing, fin, tail;  // W, F and T as stored
    };
    // Above 0.001 the spans fit 2400 * lift - 2.4: 0.00133 gives 3.192 - 2.4 = 0.792. Exactly
    // 0.001 is off that line, at 0.6 instead of 0. The fin is a quarter of the wing and the
    // tailplane 0.36 of it, each at least 0.1: a wing of 0.24 would give 0.06 and 0.0864, so both
    // become 0.1. The wing itself has no such floor and may turn negative.
    const Case cases[] = {
        {"the trainer", "0.00133", 0.792f, 0.198f, 0.28512f},
        {"exactly 0.001", "0.001", 0.6f, 0.15f, 0.216f},
        {"0.00125 gives the same shape", "0.00125", 0.6f, 0.15f, 0.216f},
        {"a short wing raises fin and tailplane", "0.0011", 0.24f, 0.1f, 0.1f},
        {"below 0.001 the span turns negative", "0.0009", -0.48f, 0.1f, 0.1f},
        {"no lift", "0", -4.8f, 0.1f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lift coefficient is the file's third number, so two others must stand before it.
        set_up_with(std::string("0.0035\n0.0066\n") + c.lift_line + "\n");
        const Vector3* v = aircraft_shape.vertex;
        // Vertex 3 is the fin's tip; 5 to 8 are the tailplane's corners and 9 to 12 the wing's,
        // each mirrored in x about the fuselage.
        EXPECT_EQ(bits(v[3]), bits(Vector3{0.0f, -0.6f, c.fin}));
        EXPECT_EQ(bits(v[5]), bits(Vector3{c.tail, -0.45f, 0.0f}));
        EXPECT_EQ(bits(v[6]), bits(Vector3{c.tail, -0.6f, 0.0f}));
        EXPECT_EQ(bits(v[7]), bits(Vector3{-c.tail, -0.6f, 0.0f}));
        EXPECT_EQ(bits(v[8]), bits(Vector3{-c.tail, -0.45f, 0.0f}));
        EXPECT_EQ(bits(v[9]), bits(Vector3{-c.wing, 0.3f, 0.0f}));
        EXPECT_EQ(bits(v[10]), bits(Vector3{c.wing, 0.3f, 0.0f}));
        EXPECT_EQ(bits(v[11]), bits(Vector3{c.wing, 0.0f, 0.0f}));
        EXPECT_EQ(bits(v[12]), bits(Vector3{-c.wing, 0.0f, 0.0f}));
    }
}

TEST_F(AircraftSetupTest, TheFuselageIsTheSameForEveryAircraft) {
    // A lift of 0.0009 gives a negative wing span, a case where a fuselage that depended on the
    // wing would show it.
    set_up_with("0.0035\n0.0066\n0.0009\n");
    const Vector3* v = aircraft_shape.vertex;
    // 0.6000000238418579f and 0.6f are the same float; the long spelling shows the value actually
    // stored.
    EXPECT_EQ(bits(v[0]), bits(Vector3{0.0f, 0.6000000238418579f, 0.0f}));
    EXPECT_EQ(bits(v[1]), bits(Vector3{0.0f, 0.6f, -0.15f}));
    EXPECT_EQ(bits(v[2]), bits(Vector3{0.0f, -0.6f, 0.0f}));
    EXPECT_EQ(bits(v[4]), bits(Vector3{0.0f, -0.45f, 0.0f}));
}

TEST_F(AircraftSetupTest, SetUpDerivesGravityDragAndViewScaleAndClearsAirborne) {
    // Set beforehand, so that the 0 expected below proves that set-up clears it.
    flight_state.airborne = 1;
    // Drag 0.0077 and view scale 300 differ from the built-in 0.0066 and 256, so the saved copies
    // can only match if they come from the file.
    set_up_with("0.0035\n0.0077\n0.00133\n0.0066\n0.133\n0.066\n300\n");
    EXPECT_EQ(bits(flight_state.gravity_vector), bits(Vector3{0.0f, 0.0f, -0.006599999964237213f}));
    // Widened to double, the component shows its single-precision rounding, whereas the drag and
    // view scale below are kept as doubles and match their decimals exactly.
    EXPECT_EQ(static_cast<double>(flight_state.gravity_vector.z), -0.006599999964237213);
    EXPECT_EQ(flight_state.saved_drag_coef, 0.0077);
    EXPECT_EQ(saved_view_scale, 300.0);
    EXPECT_EQ(flight_state.airborne, 0);
}

TEST_F(AircraftSetupTest, TheThrustCoefficientChoosesTheLaunch) {
    struct Case {
        const char* name;
        const char* thrust_line;
        Vector3 position, velocity;
        double throttle, view_scale;
    };
    // The limit is exclusive: 0.002 itself launches a glider, in the air at z = -1.2 with full
    // throttle and a view scale of 1024, while 0.0020001 starts at z = -1.8 with no throttle and
    // the file's scale.
    const Case cases[] = {
        {"the trainer is powered", "0.0035", {4.5f, -4.0f, -1.7999999523162842f}, {0.0f, 0.01f, 0.0f}, 0.0, 300.0},
        {"just above 0.002 is powered", "0.0020001", {4.5f, -4.0f, -1.8f}, {0.0f, 0.009999999776482582f, 0.0f}, 0.0,
         300.0},
        {"exactly 0.002 is a glider", "0.002", {4.5f, 0.0f, -1.2000000476837158f}, {0.10000000149011612f, 0.01f, 0.0f},
         1.0, 1024.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_up_with(std::string(c.thrust_line) + "\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n300\n");
        // Whatever the last flight left behind.
        flight_state.forward = Vector3{0.6f, 0.0f, -0.8f};
        // Together with forward and up this makes a banked, turned attitude, so the launch has to
        // write all three axes to pass.
        flight_state.side = Vector3{0.0f, 1.0f, 0.0f};
        flight_state.up = Vector3{0.8f, 0.0f, 0.6f};
        flight_state.position = Vector3{30.0f, 40.0f, 5.0f};
        flight_state.velocity = Vector3{0.3f, 0.2f, 0.1f};
        flight_state.elevator = -0.5;
        flight_state.aileron = 0.7;
        flight_state.throttle = 0.4;
        flight_state.current_drag_coef = 0.3;
        flight_state.crashed = 1;
        flight_state.airborne = 1;
        flight_state.speed = 0.25;
        // A zoomed scale that is neither the file's 300 nor the glider's 1024, so it cannot pass
        // for a restored one.
        aircraft_params.view_scale = 2048.0;
        launch_aircraft();
        EXPECT_EQ(bits(flight_state.forward), bits(Vector3{0.0f, 1.0f, 0.0f}));
        EXPECT_EQ(bits(flight_state.side), bits(Vector3{1.0f, 0.0f, 0.0f}));
        EXPECT_EQ(bits(flight_state.up), bits(Vector3{0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(bits(flight_state.position), bits(c.position));
        EXPECT_EQ(bits(flight_state.velocity), bits(c.velocity));
        EXPECT_EQ(flight_state.throttle, c.throttle);
        EXPECT_EQ(flight_state.elevator, 0.0);
        EXPECT_EQ(flight_state.aileron, 0.0);
        EXPECT_EQ(flight_state.current_drag_coef, 0.0066);
        EXPECT_EQ(flight_state.crashed, 0);
        EXPECT_EQ(aircraft_params.view_scale, c.view_scale);
        // A launch leaves these to the next flight step.
        EXPECT_EQ(flight_state.airborne, 1);
        EXPECT_EQ(flight_state.speed, 0.25);
        // The markers follow the new view scale.
        EXPECT_EQ(airfield_markers[8].half_size, c.view_scale == 1024.0 ? 29 : 8);
    }
}

TEST_F(AircraftSetupTest, EveryLaunchPutsTheViewScaleBack) {
    struct Case {
        const char* name;
        const char* thrust_line;
        double view_scale;
    };
    const Case cases[] = {
        {"a powered aircraft gets the file's scale back", "0.0035", 256.0},
        {"a glider keeps 1024 whatever the file says", "0.001", 1024.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_up_with(std::string(c.thrust_line) + "\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\n");
        // The repeat matters because a launch reads saved_view_scale and may also write it: a
        // glider's first launch replaces the file's 256 there with 1024, and later launches must
        // find it again.
        for (int launch = 0; launch < 3; ++launch) {
            launch_aircraft();
            EXPECT_EQ(aircraft_params.view_scale, c.view_scale);
            EXPECT_EQ(saved_view_scale, c.view_scale);
            aircraft_params.view_scale = 512.0;  // zoomed in flight
        }
    }
}

TEST_F(AircraftSetupTest, ARestartAfterACrashFliesAgain) {
    set_up_with("0.0035\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\n");
    launch_aircraft();
    // Low and sinking fast, with airborne set, so that the single flight step below ends in a
    // crash.
    flight_state.position = Vector3{4.5f, 0.0f, -1.7f};
    flight_state.velocity = Vector3{0.0f, 0.1f, -0.2f};
    flight_state.airborne = 1;
    flight_state.current_drag_coef = 0.0066;
    flight_step();
    // Fatal checks, because the restart proves nothing unless there was a crash that raised the
    // drag from 0.0066 to 0.066.
    ASSERT_EQ(flight_state.crashed, 1);
    ASSERT_EQ(flight_state.current_drag_coef, 0.066);

    launch_aircraft();
    EXPECT_EQ(flight_state.crashed, 0);
    EXPECT_EQ(flight_state.current_drag_coef, 0.0066);
    EXPECT_EQ(flight_state.aileron, 0.0);
    EXPECT_EQ(flight_state.elevator, 0.0);
    EXPECT_EQ(bits(flight_state.position), bits(Vector3{4.5f, -4.0f, -1.8f}));
    EXPECT_EQ(bits(flight_state.velocity), bits(Vector3{0.0f, 0.01f, 0.0f}));
}

}  // namespace
}  // namespace avilo
