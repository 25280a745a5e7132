/*
 * Feeds script text to the input script parser and checks either the events it yields or the line
 * and reason with which it refuses. Each test walks a table of named cases and gives each case a
 * fresh InputScript. For good scripts, describe turns every event into one string, so that order,
 * line numbers and values are compared together; for bad ones the reason must match word for word.
 * The last test hands lines to ScriptParser one at a time instead of calling parse_input_script,
 * to reach the bound on what the events may hold.
 */
#include "script/input_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "test_support/platform_doubles.h"

namespace avilo::tool {
namespace {

using namespace std::string_literals;

// `start` padded with blanks to the longest line a script may hold, and `extra` bytes beyond.
std::string padded_line(const std::string& start, std::size_t extra = 0) {
    // The length is counted without a line break. With "2 key a" and extra 1, the 7 bytes get
    // max_script_line_bytes - 6 blanks, one byte more than a line may hold. start must not be
    // longer than the wanted length, since the unsigned subtraction would wrap to a huge count.
    return start + std::string(max_script_line_bytes + extra - start.size(), ' ');
}

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override { avilo::testing::reset_program_state(); }
};

// One event written out as text, so that a whole script compares as one string.
std::string describe(const InputEvent& e) {
    // The source line comes first and then the tick, so the text shows where an event was written
    // even after sorting has moved it.
    std::string text = "line " + std::to_string(e.line) + " tick " + std::to_string(e.tick) + " ";
    // Kinds whose case adds only the name get their values, if they have any, from the checks
    // after the switch. A new kind needs a case here, or its text would hold just the line and the
    // tick.
    switch (e.kind) {
        case InputKind::throttle: text += "throttle"; break;
        case InputKind::elevator: text += "elevator"; break;
        case InputKind::aileron: text += "aileron"; break;
        case InputKind::key: text += "key"; break;
        case InputKind::stick: text += "stick"; break;
        case InputKind::axis: text += "axis " + std::to_string(e.index) + " " + std::to_string(e.position); break;
        case InputKind::button: text += "button " + std::to_string(e.index) + (e.held ? " held" : " up"); break;
        case InputKind::unplug: text += "unplug"; break;
        case InputKind::plug: text += "plug"; break;
        case InputKind::restart: text += "restart"; break;
        case InputKind::controls: text += "controls " + e.file; break;
        // Only four of the air settings are written out. std::to_string gives a double six
        // decimals, so a wind speed of 2.5 reads "2.500000" in the expected text.
        case InputKind::air:
            text += "air " + std::to_string(e.air.wind_speed) + " " + std::to_string(e.air.wind_from) + " " +
                    std::to_string(e.air.thermals) + " " + std::to_string(e.air.air_seed);
            break;
    }
    // Only a plug that brings a new device gets numbers, "plug 8 2". A plug that brings the latest
    // device back stays a bare "plug", so the two cannot be mistaken for each other.
    if (e.new_device) {
        text += " " + std::to_string(e.device.axes) + " " + std::to_string(e.device.buttons) +
                (e.device.gamepad ? " gamepad" : "");
    }
    if (e.kind == InputKind::throttle || e.kind == InputKind::elevator || e.kind == InputKind::aileron) {
        // The bit pattern is compared because std::to_string would round to six decimals and hide
        // a small parsing error. It also tells 0.0 from -0.0. For 0.5 the text ends in "bits
        // 4602678819172646912". Copying with memcpy reads the bits without breaking the aliasing
        // rules.
        std::uint64_t bits;
        std::memcpy(&bits, &e.value, sizeof bits);
        text += " bits " + std::to_string(bits);
    }
    if (e.kind == InputKind::key) {
        for (char c : e.keys) {
            // char may be signed, and then the byte 0xff would be written as -1. Going through
            // unsigned char gives 255 on every platform.
            text += " " + std::to_string(static_cast<unsigned char>(c));
        }
    }
    if (e.kind == InputKind::stick) {
        // Axes come before buttons, in the order of the script's X Y Z B1 B2, so "4 stick -32768
        // 32767 0 1 0" ends in "-32768 32767 0 held up".
        for (std::int16_t a : e.axis) {
            text += " " + std::to_string(a);
        }
        for (bool b : e.button_held) {
            text += b ? " held" : " up";
        }
    }
    return text;
}

// Must write the bits just as describe does, or no expected text would match. It lets a case name
// the value as a literal: "+1e-1" has to parse to the very double that 0.1 gives.
std::string bits_of(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
}

TEST_F(InputScriptTest, GoodScriptsGiveTheirEventsInTickOrder) {
    struct Case {
        const char* name;
        std::string text;
        bool has_joystick;
        int axes;
        int buttons;
        std::vector<std::string> events;
        // The last two members have defaults and stand after events, so that cases without a
        // gamepad or a new device can leave them out. New members with defaults belong here too,
        // or the lists below would fill the wrong ones.
        bool gamepad = false;
        bool has_new_devices = false;
    };
    const Case cases[] = {
        {"empty", "", false, 0, 0, {}},
        {"comments and blank lines", "# a remark\n\n   \t\n  # indented remark\n", false, 0, 0, {}},
        {"throttle", "5 throttle 0.5", false, 0, 0, {"line 1 tick 5 throttle bits " + bits_of(0.5)}},
        {"carriage return and remark", "3 elevator -0.25 # trim\r\n", false, 0, 0,
         {"line 1 tick 3 elevator bits " + bits_of(-0.25)}},
        {"plus sign and exponent", "1 aileron +1e-1", false, 0, 0, {"line 1 tick 1 aileron bits " + bits_of(0.1)}},
        {"tabs between words", "\t2\tthrottle\t1\t", false, 0, 0, {"line 1 tick 2 throttle bits " + bits_of(1.0)}},
        {"key escapes", "2 key 8\\s\\e\\\\Ai", false, 0, 0, {"line 1 tick 2 key 56 32 27 92 65 105"}},
        {"key bytes above 127", "1 key \xff\x80", false, 0, 0, {"line 1 tick 1 key 255 128"}},
        {"comment right after key text", "1 key a#b", false, 0, 0, {"line 1 tick 1 key 97"}},
        {"restart", "4 restart # File, Restart", false, 0, 0, {"line 1 tick 4 restart"}},
        {"the air, its keys left out at their defaults", "6 air thermals 3 wind_speed 2.5", false, 0, 0,
         {"line 1 tick 6 air 2.500000 0.000000 3 1"}},
        {"joystick and stick", "joystick 3 2\n4 stick -32768 32767 0 1 0", true, 3, 2,
         {"line 2 tick 4 stick -32768 32767 0 held up"}},
        {"joystick after its events", "7 unplug\n9 plug\njoystick 2 0", true, 2, 0,
         {"line 1 tick 7 unplug", "line 2 tick 9 plug"}},
        {"events sorted by tick, stable within a tick", "9 throttle 1\n2 throttle 0\n9 key a", false, 0, 0,
         {"line 2 tick 2 throttle bits " + bits_of(0.0), "line 1 tick 9 throttle bits " + bits_of(1.0),
          "line 3 tick 9 key 97"}},
        {"largest tick", "4294967295 key x", false, 0, 0, {"line 1 tick 4294967295 key 120"}},
        {"longest line", "1 throttle 0\n" + padded_line("2 key a"), false, 0, 0,
         {"line 1 tick 1 throttle bits " + bits_of(0.0), "line 2 tick 2 key 97"}},
        {"axis and button at their ends", "joystick 16 32\n2 axis 15 -32768\n2 axis 0 32767\n3 button 31 1\n"
         "3 button 0 0", true, 16, 32,
         {"line 2 tick 2 axis 15 -32768", "line 3 tick 2 axis 0 32767", "line 4 tick 3 button 31 held",
          "line 5 tick 3 button 0 up"}},
        {"gamepad", "joystick 6 15 gamepad\n1 button 14 1", true, 6, 15, {"line 2 tick 1 button 14 held"}, true},
        {"new devices, then the latest back", "joystick 2 0\n5 plug 8 2\n5 axis 7 1\n6 unplug\n7 plug\n"
         "8 plug 16 32 gamepad", true, 2, 0,
         {"line 2 tick 5 plug 8 2", "line 3 tick 5 axis 7 1", "line 4 tick 6 unplug", "line 5 tick 7 plug",
          "line 6 tick 8 plug 16 32 gamepad"}, false, true},
        {"controls, its file named as written", "joystick 3 2\n7 controls ../set-ups/Racer\xe9.ini # at 7", true, 3,
         2, {"line 2 tick 7 controls ../set-ups/Racer\xe9.ini"}},
        {"controls before the first device, which comes later", "4 controls /abs/c.ini\n9 plug 3 2", false, 0, 0,
         {"line 1 tick 4 controls /abs/c.ini", "line 2 tick 9 plug 3 2"}, false, true},
        {"none at start, a device plugged in later", "9 axis 2 -5\n3 plug 3 2\n9 button 1 1", false, 0, 0,
         {"line 2 tick 3 plug 3 2", "line 1 tick 9 axis 2 -5", "line 3 tick 9 button 1 held"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript script;
        std::optional<ScriptError> error = parse_input_script(c.text, script);
        // The message reads error, which is sound because GoogleTest builds it only when the
        // assertion fails, and that is just when error holds a value. A failure here ends the
        // whole test, so the cases after it are not tried.
        ASSERT_FALSE(error.has_value()) << error->line << ": " << error->reason;
        // These describe the device there at the start, from the joystick line alone. A script
        // that only plugs one in later keeps has_joystick false with 0 axes and 0 buttons, and
        // sets has_new_devices.
        EXPECT_EQ(script.has_joystick, c.has_joystick);
        EXPECT_EQ(script.joystick_axes, c.axes);
        EXPECT_EQ(script.joystick_buttons, c.buttons);
        EXPECT_EQ(script.joystick_gamepad, c.gamepad);
        EXPECT_EQ(script.has_new_devices, c.has_new_devices);
        std::vector<std::string> events;
        // The events are taken as the parser left them, without sorting here, so a wrong order
        // fails the comparison as a wrong value does.
        for (const InputEvent& e : script.events) {
            events.push_back(describe(e));
        }
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(InputScriptTest, BadLinesNameTheirLineAndReason) {
    // Shared by the joystick and the plug cases, since both lines must refuse a small gamepad in
    // the same words. 5 axes with 15 buttons and 6 axes with 14 buttons each miss by one.
    const std::string small_gamepad = "a gamepad needs 6 axes and 15 buttons or more, for SDL's standard mapping";
    const std::string no_device =
        "stick, axis, button, unplug and plug need a 'joystick AXES BUTTONS' line or a 'plug AXES BUTTONS' before them";
    struct Case {
        const char* name;
        std::string text;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"no tick", "throttle 1", 1, "expected a tick number from 1 or 'joystick', found 'throttle'"},
        {"tick 0 after blank lines", "\n# remark\n0 throttle 1", 3,
         "expected a tick number from 1 or 'joystick', found '0'"},
        {"tick beyond 32 bits", "4294967296 key a", 1,
         "expected a tick number from 1 or 'joystick', found '4294967296'"},
        {"negative tick", "-1 key a", 1, "expected a tick number from 1 or 'joystick', found '-1'"},
        {"tick alone", "1 throttle 0\n5", 2, "tick 5 has no command"},
        {"unknown command", "1 rudder 1", 1,
         "unknown command 'rudder' (known: throttle, elevator, aileron, key, stick, axis, button, unplug, plug, "
         "restart, air, controls)"},
        {"restart with a value", "1 restart now", 1, "'restart' takes no value"},
        {"an air key without its value", "1 air wind_speed", 1,
         "'air' needs each key followed by its value (keys: wind_speed, wind_from, gusts, turbulence, thermals, "
         "thermal_strength, thermal_size, air_seed)"},
        {"missing value", "1 throttle", 1, "'throttle' needs one value"},
        {"two values", "1 elevator 1 2", 1, "'elevator' needs one value"},
        {"not a number", "1 throttle abc", 1, "throttle value 'abc' is not a finite number"},
        {"comma", "1 aileron 1,5", 1, "aileron value '1,5' is not a finite number"},
        {"not finite", "1 throttle nan", 1, "throttle value 'nan' is not a finite number"},
        {"overflowing number", "1 throttle 1e999", 1, "throttle value '1e999' is not a finite number"},
        {"control byte shown escaped", "1 throttle \x01", 1, "throttle value '\\x01' is not a finite number"},
        {"key with two texts", "1 key a b", 1, "'key' needs one text without blanks (write a space as \\s)"},
        {"key without text", "1 key", 1, "'key' needs one text without blanks (write a space as \\s)"},
        {"unknown escape", "1 key a\\qb", 1, "unknown escape '\\q' in key text (use \\e, \\s or \\\\)"},
        {"lone backslash", "1 key a\\", 1, "key text ends with a lone backslash (write a backslash as \\\\)"},
        {"joystick without buttons", "joystick 3", 1, "'joystick' needs AXES BUTTONS, or AXES BUTTONS gamepad"},
        {"joystick with two words after", "joystick 6 15 gamepad pad", 1,
         "'joystick' needs AXES BUTTONS, or AXES BUTTONS gamepad"},
        {"joystick of an unknown kind", "joystick 6 15 wheel", 1,
         "expected 'gamepad' or nothing after joystick's AXES BUTTONS, found 'wheel'"},
        {"gamepad with too few buttons", "joystick 6 14 gamepad", 1, small_gamepad},
        {"gamepad with too few axes", "joystick 5 15 gamepad", 1, small_gamepad},
        {"joystick with too many axes", "joystick 17 2", 1, "joystick axes '17' is not a whole number from 0 to 16"},
        {"joystick with bad buttons", "joystick 3 x", 1, "joystick buttons 'x' is not a whole number from 0 to 32"},
        {"second joystick", "joystick 3 2\njoystick 3 2", 2, "a second 'joystick' line"},
        {"short stick", "joystick 3 2\n1 stick 0 0 0 1", 2, "'stick' needs X Y Z B1 B2"},
        {"stick axis out of range", "joystick 3 2\n1 stick 0 40000 0 0 0", 2,
         "stick axis '40000' is not a whole number from -32768 to 32767"},
        {"stick button not 0 or 1", "joystick 3 2\n1 stick 0 0 0 0 2", 2,
         "stick button '2' is not 1 (held) or 0 (released)"},
        {"plug with one value", "joystick 3 2\n1 plug now", 2,
         "'plug' needs nothing (the latest device comes back), or AXES BUTTONS [gamepad] (a new one)"},
        {"unplug with a value", "joystick 3 2\n1 unplug 3 2", 2, "'unplug' takes no value"},
        {"plug of too many axes", "1 plug 17 2", 1, "plug axes '17' is not a whole number from 0 to 16"},
        {"plug of a gamepad too small", "1 plug 4 15 gamepad", 1, small_gamepad},
        {"stick without joystick line", "1 throttle 0\n2 unplug\n3 stick 0 0 0 0 0", 2, no_device},
        {"axis before the first device", "5 plug 3 2\n4 axis 0 0", 2, no_device},
        {"controls without a file", "joystick 3 2\n1 controls", 2, "'controls' needs one file name without blanks"},
        {"controls with two words", "joystick 3 2\n1 controls my controls.ini", 2,
         "'controls' needs one file name without blanks"},
        {"controls in a script without a device", "1 key a\n2 controls c.ini", 2,
         "'controls' sets up the script's joystick, and the script has none: it needs a 'joystick AXES BUTTONS' "
         "line or a 'plug AXES BUTTONS'"},
        {"axis without a value", "joystick 3 2\n1 axis 0", 2, "'axis' needs I V"},
        {"axis number beyond any device", "joystick 3 2\n1 axis 16 0", 2,
         "axis number '16' is not a whole number from 0 to 15"},
        {"axis value out of range", "joystick 3 2\n1 axis 0 -32769", 2,
         "axis value '-32769' is not a whole number from -32768 to 32767"},
        {"button not 0 or 1", "joystick 3 2\n1 button 0 held", 2, "button value 'held' is not 1 (held) or 0 (released)"},
        {"button number beyond any device", "joystick 3 2\n1 button 32 1", 2,
         "button number '32' is not a whole number from 0 to 31"},
        {"axis beyond the device", "joystick 3 2\n1 axis 3 0", 2,
         "at tick 1 the device has only axes 0 to 2, so there is no axis 3"},
        {"button beyond the only one", "joystick 3 1\n1 button 1 1", 2,
         "at tick 1 the device has only button 0, so there is no button 1"},
        {"button of a device without any", "joystick 3 0\n1 button 0 1", 2,
         "at tick 1 the device has no buttons, so there is no button 0"},
        // The device is the one plugged in when the event is played, in tick order.
        {"axis of the old device after a smaller one came", "joystick 8 2\n9 axis 5 0\n4 plug 3 2", 2,
         "at tick 9 the device has only axes 0 to 2, so there is no axis 5"},
        {"long word cut short", "1 " + std::string(50, 'w'), 1,
         "unknown command '" + std::string(40, 'w') + "...' (known: throttle, elevator, aileron, key, stick, "
         "axis, button, unplug, plug, restart, air, controls)"},
        {"NUL byte in a word", "1 throttle 1\n2 ke\0y a"s, 2, "NUL byte"},
        {"NUL byte in a remark", "1 key a # \0"s, 1, "NUL byte"},
        {"line one byte too long", "1 throttle 0\n" + padded_line("2 key a", 1), 2, "line too long"},
        {"blank line too long", std::string(3 * max_script_line_bytes, ' '), 1, "line too long"},
        // Only as much of a line is looked at as shows it too long.
        {"NUL byte beyond the longest line", padded_line("1 key a", 1) + "\0"s, 1, "line too long"},
        {"NUL byte within a line too long", "1 key a\0"s + padded_line("", 1), 1, "NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript script;
        std::optional<ScriptError> error = parse_input_script(c.text, script);
        // This has to be an ASSERT: the next lines read error, which holds nothing when the script
        // was wrongly accepted.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->reason, c.reason);
    }
}

// A smaller bound than the tool's, so that the test holds little memory.
TEST_F(InputScriptTest, TheLineWhoseEventWouldPassTheBoundIsRefused) {
    struct Case {
        const char* name;
        std::string line;  // given again and again
        std::size_t held;  // bytes each of its events holds
    };
    // An event counts with its own size plus the length of any text it carries. The last two cases
    // would fit far more lines if only sizeof(InputEvent) were counted, so they fail if the text
    // is forgotten.
    const Case cases[] = {
        {"throttle events", "1 throttle 0", sizeof(InputEvent)},
        {"key text counted", "1 key " + std::string(1000, 'k'), sizeof(InputEvent) + 1000},
        {"a controls file's name counted", "1 controls " + std::string(1000, 'f'), sizeof(InputEvent) + 1000},
    };
    // This is 1048576 bytes, or 1 MiB. It goes with the 1 given to ScriptParser and the "1 MiB" in
    // the expected reason, so the three change together.
    const std::size_t bound = std::size_t{1} << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript script;
        ScriptParser parser(script, 1);
        std::optional<ScriptError> error;
        // The count of events is a way out if the bound is never enforced. Each event holds more
        // than one byte, so the bound must be reached long before there are as many events as it
        // has bytes. Without this condition a parser that never refuses would loop until memory
        // ran out.
        while (!error && script.events.size() <= bound) {
            error = parser.take_line(c.line);
        }
        ASSERT_TRUE(error.has_value());
        // Rounds down to whole events. If an event took 200 bytes, one with 1000 bytes of text
        // would hold 1200, and 1048576 / 1200 gives 873: the 873rd reaches 1047600 bytes, and the
        // 874th would pass the bound.
        const std::size_t fitting = bound / c.held;
        // The refused line must leave no event behind, so the script holds just those that fit.
        EXPECT_EQ(script.events.size(), fitting);
        EXPECT_EQ(error->line, static_cast<int>(fitting) + 1);
        EXPECT_EQ(error->reason, "script too large (more than 1 MiB of events)");
    }
}

}  // namespace
}  // namespace avilo::tool
