/*
 * Types characters into the key handlers and compares the shared flight_state and aircraft_params
 * with exact expected values. Some tests call key_command with a plain character, while others go
 * through on_char or on_recorded_char, which also cut the code to its low eight bits and answer
 * with a WindowRequest. Since the handlers act on program-wide state, the fixture resets it before
 * each test, and the loops over cases set again what the previous case may have changed.
 */
#include "controls/key_commands.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

// GoogleTest builds a new fixture for every test, so the joystick double starts fresh each time
// and outlives the test body that reaches it through the services pointer.
class KeyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        platform::services().joystick = &device;
    }

    // A state in which every control and flag differs from what any command would set.
    void set_distinct_state() {
        // The crashed flag is left alone here, so a test that needs a crash sets it after this
        // call.
        flight_state.elevator = 0.3;
        flight_state.aileron = -0.4;
        flight_state.throttle = 0.6;
        aircraft_params.view_scale = 300.0;
        aircraft_params.joystick_enabled = 1;
        aircraft_params.joystick_throttle = 0;
    }

    void expect_distinct_state() {
        EXPECT_EQ(flight_state.elevator, 0.3);
        EXPECT_EQ(flight_state.aileron, -0.4);
        EXPECT_EQ(flight_state.throttle, 0.6);
        EXPECT_EQ(aircraft_params.view_scale, 300.0);
        EXPECT_EQ(aircraft_params.joystick_enabled, 1);
        EXPECT_EQ(aircraft_params.joystick_throttle, 0);
    }

    testing::ScriptedJoystick device;
};

TEST_F(KeyCommandsTest, TrimKeysStepUntilPastTheLimitAndThenStick) {
    struct Case {
        const char* name;
        char key;
        double FlightState::*control;
        double sign;
    };
    const Case cases[] = {
        {"8 raises the elevator", '8', &FlightState::elevator, 1.0},
        {"2 lowers the elevator", '2', &FlightState::elevator, -1.0},
        {"4 raises the aileron", '4', &FlightState::aileron, 1.0},
        {"6 lowers the aileron", '6', &FlightState::aileron, -1.0},
    };
    // Repeated steps of 0.1 gather rounding error, and the exact doubles are listed because
    // EXPECT_EQ allows no tolerance. The tenth press lands on 0.9999999999999999, just short of 1,
    // so the eleventh still steps, to 1.0999999999999999, and the twelfth changes nothing.
    const double expected[] = {0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6, 0.7, 0.7999999999999999,
                               0.8999999999999999, 0.9999999999999999, 1.0999999999999999, 1.0999999999999999};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flight_state = FlightState{};
        for (int press = 0; press < 12; ++press) {
            SCOPED_TRACE(press + 1);
            key_command(c.key);
            EXPECT_EQ(flight_state.*c.control, c.sign * expected[press]);
        }
    }
}

TEST_F(KeyCommandsTest, ThrottleKeysStepAndSnapToTheEnds) {
    struct Case {
        const char* name;
        char key;
        double start;
        int presses;
        double expected;
    };
    // Unlike the trim keys, the throttle ends exactly on its limits. Ten presses of a give
    // 0.9999999999999999 and the eleventh gives 1.0, not 1.0999999999999999. Going down, the tenth
    // press of z leaves a remainder of about 1.4e-16, which the eleventh turns into 0.0.
    const Case cases[] = {
        {"a, tenth press", 'a', 0.0, 10, 0.9999999999999999},
        {"a, eleventh press", 'a', 0.0, 11, 1.0},
        {"a, twelfth press", 'a', 0.0, 12, 1.0},
        {"z, ninth press", 'z', 1.0, 9, 0.10000000000000014},
        {"z, tenth press", 'z', 1.0, 10, 1.3877787807814457e-16},
        {"z, eleventh press", 'z', 1.0, 11, 0.0},
        {"z, twelfth press", 'z', 1.0, 12, 0.0},
        {"s opens fully", 's', 0.3, 1, 1.0},
        {"x closes", 'x', 0.3, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flight_state.throttle = c.start;
        for (int press = 0; press < c.presses; ++press) {
            key_command(c.key);
        }
        EXPECT_EQ(flight_state.throttle, c.expected);
    }
}

TEST_F(KeyCommandsTest, FiveCentresTheAileronOnly) {
    set_distinct_state();
    key_command('5');
    EXPECT_EQ(flight_state.aileron, 0.0);
    EXPECT_EQ(flight_state.elevator, 0.3);
}

TEST_F(KeyCommandsTest, ControlKeysAreIgnoredWhileCrashed) {
    // The x key is missing from this list because it still closes the throttle after a crash, as
    // the next test shows.
    for (const char key : {'2', '4', '5', '6', '8', 'a', 's', 'z'}) {
        SCOPED_TRACE(key);
        set_distinct_state();
        flight_state.crashed = 1;
        key_command(key);
        expect_distinct_state();
    }
}

TEST_F(KeyCommandsTest, OtherKeysWorkWhileCrashed) {
    struct Case {
        const char* name;
        char key;
        double throttle;
        double view_scale;
        std::int32_t joystick_enabled;
        std::int32_t joystick_throttle;
    };
    // Each row changes one value and repeats the distinct state for the other three, so a key with
    // a side effect fails too. Zoom works by a factor of 1.1: 300 becomes 330 or
    // 272.7272727272727.
    const Case cases[] = {
        {"+ zooms in", '+', 0.6, 330.0, 1, 0},
        {"- zooms out", '-', 0.6, 272.7272727272727, 1, 0},
        {"x closes the throttle", 'x', 0.0, 300.0, 1, 0},
        {"j switches the joystick off", 'j', 0.6, 300.0, 0, 0},
        {"t switches the throttle axis on", 't', 0.6, 300.0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_distinct_state();
        flight_state.crashed = 1;
        key_command(c.key);
        EXPECT_EQ(flight_state.throttle, c.throttle);
        EXPECT_EQ(aircraft_params.view_scale, c.view_scale);
        EXPECT_EQ(aircraft_params.joystick_enabled, c.joystick_enabled);
        EXPECT_EQ(aircraft_params.joystick_throttle, c.joystick_throttle);
    }
}

TEST_F(KeyCommandsTest, IRelaunchesAfterACrash) {
    flight_state.crashed = 1;
    // The position starts far from x = 4.5, so the last check passes only if the key really moved
    // the aircraft.
    flight_state.position = Vector3{-30.0f, 12.0f, -1.8f};
    key_command('i');
    EXPECT_EQ(flight_state.crashed, 0);
    EXPECT_EQ(flight_state.position.x, 4.5f);
}

TEST_F(KeyCommandsTest, JSwitchesTheJoystickAndChecksItAtOnce) {
    struct Case {
        const char* name;
        std::int32_t enabled_before;
        bool attached;
        std::int32_t enabled_after;
    };
    // The second row shows the check made at once: with no device attached, the flag is back at 0
    // when the key returns. The third keeps the device attached, so the 0 there comes from the key
    // and not from a failed reading.
    const Case cases[] = {
        {"off to on, readable", 0, true, 1},
        {"off to on, unreadable stays off", 0, false, 0},
        {"on to off", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aircraft_params.joystick_enabled = c.enabled_before;
        device.attached = c.attached;
        key_command('j');
        EXPECT_EQ(aircraft_params.joystick_enabled, c.enabled_after);
    }
}

TEST_F(KeyCommandsTest, TToggles) {
    key_command('t');
    EXPECT_EQ(aircraft_params.joystick_throttle, 1);
    key_command('t');
    EXPECT_EQ(aircraft_params.joystick_throttle, 0);
}

TEST_F(KeyCommandsTest, CharactersAreLowerCasedFromTheirLowEightBits) {
    struct Case {
        const char* name;
        unsigned int code;
        double throttle;
    };
    // From a throttle of 0.6, one step of a gives 0.7. Code 0x100 + 'a' is 353, whose low eight
    // bits are 97, again a. 'Z' + 128 is 218, which fits in eight bits and must stay as it is;
    // keeping only seven bits would make it a Z and lower the throttle.
    const Case cases[] = {
        {"A acts as a", 'A', 0.7},
        {"S acts as s", 'S', 1.0},
        {"X acts as x", 'X', 0.0},
        {"a above 255 acts as a", 0x100u + 'a', 0.7},
        {"Z plus 128 is not lower-cased", 'Z' + 128u, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_distinct_state();
        on_char(c.code);
        EXPECT_EQ(flight_state.throttle, c.throttle);
    }
}

TEST_F(KeyCommandsTest, CharactersWithoutACommandAreIgnored) {
    struct Case {
        const char* name;
        unsigned int code;
    };
    const Case cases[] = {
        {"0", 0},   {"26", 26},   {"escape", 27}, {"123", 123}, {"127", 127},
        {"200", 200}, {"255", 255}, {"9", '9'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_distinct_state();
        // Where char is signed, 200 and 255 turn negative in this cast, so the handler must cope
        // with negative characters as well.
        key_command(static_cast<char>(c.code));
        expect_distinct_state();
        on_char(c.code);
        expect_distinct_state();
    }
}

TEST_F(KeyCommandsTest, OnlyEscapeAsksForTheMinimiseAndItChangesNothingOfTheFlight) {
    struct Case {
        const char* name;
        unsigned int code;
        WindowRequest request;
    };
    const Case cases[] = {
        {"escape", 27, WindowRequest::minimise},
        {"escape in the low 8 bits", 27 + 256, WindowRequest::minimise},
        {"a command key", 'a', WindowRequest::none},
        {"a key of no command", 'q', WindowRequest::none},
        {"p", 'p', WindowRequest::pause},
        {"P", 'P', WindowRequest::pause},
        {"p in the low 8 bits", 'p' + 256, WindowRequest::pause},
        {"p plus 128", 'p' + 128, WindowRequest::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(on_char(c.code), c.request);
        EXPECT_EQ(on_recorded_char(c.code), c.request);
        // Set only after the two calls above, because the a row has by then moved the throttle.
        set_distinct_state();
        // The a key would open the throttle and fail the comparison below, so q, which has no
        // command, stands in for it.
        on_char(c.code == 'a' ? 'q' : c.code);
        expect_distinct_state();
    }
}

TEST_F(KeyCommandsTest, ZeroCentresTheElevatorExceptWhileCrashedAndNotAsARecordedKey) {
    struct Case {
        const char* name;
        unsigned int code;
        bool recorded;     // through on_recorded_char
        bool crashed;
        double elevator;
    };
    const Case cases[] = {
        {"typed", '0', false, false, 0.0},
        {"typed, in the low 8 bits", '0' + 256, false, false, 0.0},
        {"typed while crashed", '0', false, true, 0.3},
        {"a recorded key", '0', true, false, 0.3},
        {"5 as a recorded key still centres the aileron", '5', true, false, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_distinct_state();
        // Written in both directions, since set_distinct_state would leave the flag from the
        // crashed row in place for the rows after it.
        flight_state.crashed = c.crashed ? 1 : 0;
        EXPECT_EQ(c.recorded ? on_recorded_char(c.code) : on_char(c.code), WindowRequest::none);
        EXPECT_EQ(flight_state.elevator, c.elevator);
        EXPECT_EQ(flight_state.aileron, c.code == '5' ? 0.0 : -0.4);
        EXPECT_EQ(flight_state.throttle, 0.6);
    }
    EXPECT_TRUE(centres_elevator('0'));
    EXPECT_TRUE(centres_elevator('0' + 512));
    EXPECT_FALSE(centres_elevator('5'));
}

}  // namespace
}  // namespace avilo
