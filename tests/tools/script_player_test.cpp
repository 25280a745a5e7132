// The devices of an input script, flown through the built tool: a transmitter read with a
// controls file, a device plugged in mid-flight and a gamepad through SDL's mapping.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "csv_table.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AVILO_TOOL_HAS_JOYSTICK) {
            GTEST_SKIP() << "this build's tool has no joystick";
        }
        reset_program_state();
    }
    std::string file(const std::string& text) { return files_.write(text); }

private:
    TemporaryFiles files_;
};

// The same stick positions on an 8-axis transmitter in TAER order over 80 % of SDL's travel
// with its throttle reversed, and on the joystick of old with the positions mapped by hand.
TEST_F(ScriptPlayerTest, ATransmitterReadWithAControlsFileFliesAsTheJoystickWithItsSticksMappedByHand) {
    struct Segment {
        int ticks;
        int throttle, aileron, elevator;  // the transmitter's axes 0, 1 and 2
        int x, y, z;                      // the joystick's, mapped by hand
        int zoom_in;
    };
    // Over 52428 units the scale of 80 rounds down to float, so the transmitter's centre reads 39,
    // as -1 does on the full travel; its low throttle end reads 59, as the full travel's top.
    const Segment segments[] = {
        {10, -26214, 0, 0, -1, -1, 32767, 0},                // idle, sticks centred
        {60, 26214, 0, 26214, -1, 32767, -32768, 0},         // full throttle, full back stick: take-off
        {20, 6553, -13107, 8000, -17000, 10000, -8191, 1},   // part throttle, left, zooming in
        {5, 32767, -32768, -32768, -32768, -32768, -32768, 0},  // beyond the travel: held at its ends
    };
    std::string transmitter = "joystick 8 2\n";
    std::string joystick = "joystick 3 2\n";
    int tick = 1;
    for (const Segment& s : segments) {
        // Axis 6 moves too, and nothing reads it.
        char lines[256];
        std::snprintf(lines, sizeof lines, "%d axis 0 %d\n%d axis 1 %d\n%d axis 2 %d\n%d axis 6 %d\n%d button 0 %d\n",
                      tick, s.throttle, tick, s.aileron, tick, s.elevator, tick, s.aileron / 2, tick, s.zoom_in);
        transmitter += lines;
        std::snprintf(lines, sizeof lines, "%d stick %d %d %d %d 0\n", tick, s.x, s.y, s.z, s.zoom_in);
        joystick += lines;
        tick += s.ticks;
    }
    const std::string taer = "tests/tools/scripts/transmitter_taer.ini";
    const std::string ticks = std::to_string(tick - 1);
    const ToolRun by_profile = run_avilo({"fly", "--ticks", ticks, "--input", file(transmitter), "--controls", taer});
    const ToolRun by_hand = run_avilo({"fly", "--ticks", ticks, "--input", file(joystick)});
    ASSERT_EQ(by_profile.exit_status, 0) << by_profile.err;
    EXPECT_EQ(by_profile.err, "");
    EXPECT_EQ(by_profile.out, by_hand.out);
    const CsvTable flight = parse_csv(by_profile.out);
    ASSERT_EQ(flight.rows.size(), static_cast<std::size_t>(tick - 1));
    EXPECT_EQ(flight.field(69, "airborne"), "1");
    EXPECT_EQ(flight.field(70, "view_scale"), "281.60000000000002");
}

// The flight before the new device comes is the same keyboard flight with the joystick off; from
// the tick it comes on, it flies as the device that was there from the start. Its throttle is
// closed for that tick, as throttle safety asks of a device plugged in later.
TEST_F(ScriptPlayerTest, ANewDevicePluggedInMidFlightFliesAsOnePresentAtTheStart) {
    const std::string moves = "1 key sj\n20 stick 0 32767 32767 0 0\n20 key j\n21 stick 0 32767 -32768 0 0\n"
                              "70 stick -20000 20000 -10000 1 0\n";
    const ToolRun at_start = run_avilo({"fly", "--ticks", "100", "--input", file("joystick 3 2\n" + moves)});
    ASSERT_EQ(at_start.exit_status, 0) << at_start.err;
    const CsvTable present = parse_csv(at_start.out);
    struct Case {
        const char* name;
        std::string before;      // the device before tick 20
        std::string throttle_before;  // its joystick_throttle
    };
    const Case cases[] = {
        {"a two-axis device replaced", "joystick 2 2\n", "0"},
        {"a device of the same shape replaced", "joystick 3 2\n", "1"},
        {"none at start", "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = run_avilo({"fly", "--ticks", "100", "--input", file(c.before + "20 plug 3 2\n" + moves)});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const CsvTable plugged = parse_csv(run.out);
        ASSERT_EQ(plugged.rows.size(), present.rows.size());
        for (std::size_t row = 0; row < present.rows.size(); ++row) {
            SCOPED_TRACE(row + 1);
            if (row + 1 < 20) {
                EXPECT_EQ(plugged.field(row, "joystick_throttle"), c.throttle_before);
                EXPECT_EQ(plugged.field(row, "pos_x"), present.field(row, "pos_x"));
            } else {
                EXPECT_EQ(plugged.rows[row], present.rows[row]);
            }
        }
    }
    EXPECT_EQ(present.field(19, "joystick_enabled"), "1");
    EXPECT_EQ(present.field(99, "airborne"), "1");
}

// Without a section of its own a gamepad gets the gamepad preset, through SDL's mapping of a
// virtual pad: axes leftx, lefty, rightx, righty, lefttrigger, righttrigger; buttons 9 and 10
// the shoulders.
TEST_F(ScriptPlayerTest, AGamepadFliesWithTheGamepadPreset) {
    const std::string pad = file(
        "joystick 6 15 gamepad\n"
        "1 axis 5 -32768        # trigger released\n"
        "2 axis 2 -32768\n2 axis 3 -32768  # right stick left and forward\n"
        "3 axis 5 32767\n3 button 10 1     # trigger pressed, right shoulder\n"
        "4 axis 0 32767\n4 axis 1 32767\n4 axis 2 0\n4 axis 3 0\n4 button 10 0\n4 button 9 1\n");
    // [any] is written for joysticks' axes, so it does not apply to a gamepad: here it would fly
    // the left stick.
    const std::string any = file("[any]\naileron_axis=0\nelevator_axis=1\n");
    const CsvTable t = parse_csv(run_avilo({"fly", "--ticks", "4", "--input", pad, "--controls", any}).out);
    ASSERT_EQ(t.rows.size(), 4u);
    expect_fields(t, {
        {"the trigger is the throttle axis", 1, "joystick_throttle", "1"},
        {"trigger released: closed", 1, "throttle", "0"},
        {"sticks at rest", 1, "aileron", "0"},
        {"right stick left", 2, "aileron", "1"},
        {"right stick forward", 2, "elevator", "0.80000000000000004"},
        {"trigger pressed: full", 3, "throttle", "1"},
        {"right shoulder zooms in", 3, "view_scale", "281.60000000000002"},
        {"the left stick does nothing", 4, "aileron", "0"},
        {"left shoulder zooms out", 4, "view_scale", "256"},
    });
}

}  // namespace
}  // namespace avilo::testing
