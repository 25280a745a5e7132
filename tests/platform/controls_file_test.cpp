/*
 * Checks the joystick controls file from text to disk: hostile text is parsed into a
 * ControlsReading, settings are written and read back, a device is matched to its profile, and the
 * file is read, replaced and located. Most tests walk a table of rows, with SCOPED_TRACE naming
 * the row that failed. A row compares whole profiles or section lists together with the number of
 * notes, so a value that slips into another field shows up as well as a missing warning. The disk
 * tests build on the text tests, since they judge a written file by reading it back through the
 * same parser.
 */
#include "platform/controls_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/xdg_folders.h"
#include "reliability/hostile_bytes.h"
#include "test_support/game_doubles.h"

namespace avilo::platform {
namespace {

using namespace std::string_literals;

// Both GUIDs are in lower case because that is the form the parser stores. The texts below often
// spell them in capitals, and the expected values still compare equal to these constants.
constexpr const char* guid_a = "03000000c82d00000660000011010000";
constexpr const char* guid_b = "ff000a965669727475616c2046007604";

std::string section(const char* guid, const std::string& keys) { return "["s + guid + "]\n" + keys; }

// One text holds the harmless variations together: both comment signs, keys and names in capitals,
// blanks inside brackets and around values, an explicit plus sign, and yes, off and 1 as switches.
// None of them may cause a note.
TEST(ControlsFileTest, ReadsEveryKeyOfEverySection) {
    const std::string text =
        "; a comment\n# another\n"
        "[Controls]\nDevice = FF000A965669727475616C2046007604\n"
        "[03000000C82D00000660000011010000]\nname = My transmitter \n"
        "aileron_axis=1\naileron_reverse=YES\naileron_min=-26214\naileron_max=26214\n"
        "elevator_axis=2\nelevator_reverse=off\nelevator_min=-100\nelevator_max=+100\n"
        "THROTTLE_AXIS=none\nthrottle_reverse=1\nthrottle_min=0\nthrottle_max=0\n"
        "zoom_in_button=none\nzoom_out_button=63\n"
        "[ any ]\nname=ignored here\naileron_axis=31\n";
    const ControlsReading reading = parse_controls_text(text);
    // The first note is printed on failure to show what was refused. The empty check comes first
    // because front() on an empty vector is undefined.
    EXPECT_EQ(reading.note_count, 0u) << (reading.notes.empty() ? "" : reading.notes.front());
    ControlsFile expected;
    expected.device = guid_b;
    // Given as aileron, elevator, throttle, zoom in, zoom out. The throttle may go without an
    // axis, yet its reverse and its travel of 0 to 0 are still stored as written.
    ControllerProfile own{{1, true, -26214, 26214}, {2, false, -100, 100}, {no_axis, true, 0, 0}, no_button, 63};
    // The blank after "My transmitter" in the text is gone here: a name is trimmed at its ends.
    expected.devices.push_back(ControllerSection{guid_a, "My transmitter", own});
    expected.has_any = true;
    // The axis is the one field of [any] that differs from its default. The name given in that
    // section is dropped without a note.
    expected.any.aileron.axis = 31;
    EXPECT_EQ(reading.controls, expected);
}

// Every row is one section of a device after "[GUID]\n"; what cannot be read keeps the
// identity profile's value and gives a note naming the line.
// The identity profile with the throttle's travel from min to max.
ControllerProfile travel_of(ControllerProfile profile, std::int32_t min, std::int32_t max) {
    // The profile is this function's own copy, so the identity passed in by the table stays
    // unchanged.
    profile.throttle.min = min;
    profile.throttle.max = max;
    return profile;
}

// The expected profiles start as copies of the identity and change just the fields a row should
// reach. Comparing the whole profile then proves that a refused key left its neighbours alone.
TEST(ControlsFileTest, HostileSectionsGiveTheIdentityForWhatCannotBeRead) {
    struct Case {
        const char* name;
        std::string keys;
        ControllerProfile expected;
        std::size_t notes;
        const char* first_note;  // the start of the first note
    };
    const ControllerProfile identity = identity_profile;
    ControllerProfile axis_3 = identity;
    axis_3.aileron.axis = 3;
    // Equal ends are a legal travel, unlike a minimum above the maximum, which brings back the
    // whole travel.
    ControllerProfile travel_5 = identity;
    travel_5.elevator.min = 5;
    travel_5.elevator.max = 5;
    ControllerProfile reversed = identity;
    reversed.aileron.reverse = true;
    // Shapes are kept as whole thousandths: .35 becomes 350, -0.125 becomes -125 and 0.05 becomes
    // 50. The row also writes a rate of +1, which needs no change here because 1000 is already the
    // identity's rate.
    ControllerProfile shaped = identity;
    shaped.elevator.expo = 350;
    shaped.elevator.trim = -125;
    shaped.elevator.deadband = 50;
    ControllerProfile centred = identity;
    centred.throttle.min = -100;
    centred.throttle.centre = -100;
    centred.throttle.max = 100;
    // The expected axes come from the same helper that sets up a stick mode elsewhere, so the mode
    // rows check when and whether a mode is applied, not which axes it assigns.
    ControllerProfile mode_2 = identity;
    apply_stick_mode(mode_2, 2);
    // The order matters: the mode is applied first and the axis set afterwards, as in the row's
    // text. Reversed, the mode would overwrite axis 5.
    ControllerProfile mode_1_aileron_5 = identity;
    apply_stick_mode(mode_1_aileron_5, 1);
    mode_1_aileron_5.aileron.axis = 5;
    // Centre and expo are set before the mode and must outlive it. The row also gives axis 5, a
    // reverse and a minimum of -100 ahead of its mode, and these are missing here because the mode
    // replaces them.
    ControllerProfile mode_3_kept = identity;
    mode_3_kept.aileron.centre = -50;
    mode_3_kept.aileron.expo = 500;
    apply_stick_mode(mode_3_kept, 3);
    // A low rate may be the full 1000 or as little as 0, and 0 is a value like the others, not a
    // sign that none was given.
    ControllerProfile low_rates = identity;
    low_rates.aileron.low_rate = 500;
    low_rates.elevator.low_rate = 0;
    low_rates.throttle.low_rate = 1000;
    // Button 0 is a real button, so it must not be taken for none. The row also sets pause_button
    // to none, which matches the identity and therefore needs no line here.
    ControllerProfile functions = identity;
    functions.low_rate_button = 4;
    functions.restart_button = 5;
    functions.joystick_button = 63;
    functions.throttle_button = 0;
    functions.take_over_button = 7;
    ControllerProfile failsafe = identity;
    failsafe.failsafe = true;
    const Case cases[] = {
        {"nothing but the section", "", identity, 0, ""},
        {"blanks around the value and CR LF", "aileron_axis =  3 \r\n", axis_3, 0, ""},
        {"a sign on an axis", "aileron_axis=+3\n", axis_3, 0, ""},
        {"axis beyond the last", "aileron_axis=32\n", identity, 1, "line 2: aileron_axis is not an axis number"},
        {"negative axis", "aileron_axis=-1\n", identity, 1, "line 2: aileron_axis"},
        {"axis with garbage after it", "aileron_axis=3x\n", identity, 1, "line 2: aileron_axis"},
        {"axis in exponent form", "aileron_axis=3e0\n", identity, 1, "line 2: aileron_axis"},
        {"aileron cannot be none", "aileron_axis=none\n", identity, 1, "line 2: aileron_axis"},
        {"a number of twenty digits", "aileron_axis=99999999999999999999\n", identity, 1, "line 2: aileron_axis"},
        {"signs twice", "aileron_axis=+-3\n", identity, 1, "line 2: aileron_axis"},
        {"an empty value", "aileron_axis=\n", identity, 1, "line 2: aileron_axis"},
        {"the first of two keys counts", "aileron_axis=3\naileron_axis=4\n", axis_3, 1,
         "line 3: a second aileron_axis"},
        {"reverse neither yes nor no", "aileron_reverse=maybe\n", identity, 1, "line 2: aileron_reverse"},
        {"reverse in capitals", "aileron_reverse=TRUE\n", reversed, 0, ""},
        {"travel beyond SDL's range", "elevator_min=-32769\nelevator_max=32768\n", identity, 2, "line 2: elevator_min"},
        {"min = max is taken as written", "elevator_min=5\nelevator_max=5\n", travel_5, 0, ""},
        {"min above max: the whole travel", "elevator_min=6\nelevator_max=5\n", identity, 1,
         "line 3: elevator_min lies above elevator_max"},
        {"min above the identity max alone", "elevator_max=-32768\nelevator_min=-32767\n", identity, 1,
         "line 3: elevator_min lies above"},
        {"a centre at an end of its travel", "throttle_min=-100\nthrottle_max=100\nthrottle_centre=-100\n", centred, 0,
         ""},
        {"a centre beyond its travel is dropped", "throttle_min=-100\nthrottle_centre=101\nthrottle_max=100\n",
         travel_of(identity, -100, 100), 1, "line 3: throttle_centre lies outside throttle_min to throttle_max"},
        {"a centre beyond SDL's range", "aileron_centre=32768\n", identity, 1, "line 2: aileron_centre is not a whole"},
        {"a centre that is no number", "aileron_centre=middle\n", identity, 1, "line 2: aileron_centre is not"},
        {"shapes in thousandths", "elevator_expo=.35\nelevator_trim=-0.125\nelevator_rate=+1\nelevator_deadband=0.05\n",
         shaped, 0, ""},
        {"expo beyond 1", "aileron_expo=1.001\n", identity, 1,
         "line 2: aileron_expo is not a number from 0 to 1 with at most three decimals, so it stays neutral"},
        {"four decimals", "aileron_trim=0.0001\n", identity, 1, "line 2: aileron_trim is not a number from -1"},
        {"a rate below 0", "aileron_rate=-0.5\n", identity, 1, "line 2: aileron_rate"},
        {"a deadband beyond one half", "aileron_deadband=0.6\n", identity, 1, "line 2: aileron_deadband"},
        {"a point without decimals", "aileron_expo=1.\n", identity, 1, "line 2: aileron_expo"},
        {"an empty shape", "aileron_expo=\n", identity, 1, "line 2: aileron_expo"},
        {"an exponent", "aileron_expo=5e-1\n", identity, 1, "line 2: aileron_expo"},
        {"button beyond the last", "zoom_in_button=64\n", identity, 1, "line 2: zoom_in_button"},
        {"a stick mode", "MODE = 2\n", mode_2, 0, ""},
        {"an axis after the mode changes it", "mode=1\naileron_axis=5\n", mode_1_aileron_5, 0, ""},
        {"the mode replaces the axes, reverses and travels before it, not the centre and shape",
         "aileron_axis=5\naileron_reverse=yes\naileron_min=-100\naileron_centre=-50\naileron_expo=0.5\nmode=3\n",
         mode_3_kept, 0, ""},
        {"mode 0", "mode=0\n", identity, 1,
         "line 2: mode is not a stick mode from 1 to 4, so the axes stay as they are"},
        {"mode 5", "mode=5\n", identity, 1, "line 2: mode is not a stick mode"},
        {"a mode by name", "mode=two\n", identity, 1, "line 2: mode is not"},
        {"the first of two modes counts", "mode=2\nmode=1\n", mode_2, 1, "line 3: a second mode"},
        {"low rates", "aileron_low_rate=.5\nelevator_low_rate=0\nthrottle_low_rate=1.000\n", low_rates, 0, ""},
        {"a low rate beyond 1", "aileron_low_rate=1.5\n", identity, 1,
         "line 2: aileron_low_rate is not a number from 0 to 1 with at most three decimals, so the low rate is the "
         "rate"},
        {"a low rate below 0", "throttle_low_rate=-0.1\n", identity, 1, "line 2: throttle_low_rate"},
        {"function buttons",
         "low_rate_button=4\nrestart_button=5\npause_button=none\njoystick_button=63\nthrottle_button=0\n"
         "take_over_button=+7\n",
         functions, 0, ""},
        {"a function button beyond the last", "restart_button=64\n", identity, 1,
         "line 2: restart_button is neither none nor a button number from 0 to 63, so no button works it"},
        {"a function button that is no number", "take_over_button=A\n", identity, 1, "line 2: take_over_button"},
        {"failsafe", "failsafe=Yes\n", failsafe, 0, ""},
        {"failsafe no", "failsafe=no\n", identity, 0, ""},
        {"failsafe neither yes nor no", "failsafe=sometimes\n", identity, 1,
         "line 2: failsafe is neither yes nor no, so it stays no"},
        {"unknown key", "rudder_axis=3\n", identity, 1, "line 2: an unknown key"},
        {"no equals sign", "aileron_axis 3\n", identity, 1, "line 2: is not a key=value line"},
        {"NUL bytes in a line", "aileron_axis=3\0\n"s + "\0\0\0\n"s, identity, 2, "line 2: aileron_axis"},
        {"a line too long, and the next one read", std::string(5000, 'x') + "\naileron_axis=3\n", axis_3, 1,
         "line 2: longer than 4096 characters"},
        {"every byte value", testing::bytes_0_to_255(), identity, 2, "line 2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlsReading reading = parse_controls_text(section(guid_a, c.keys));
        // This one must stop the row, because the next check reads devices[0].
        ASSERT_EQ(reading.controls.devices.size(), 1u);
        EXPECT_EQ(reading.controls.devices[0].profile, c.expected);
        EXPECT_EQ(reading.note_count, c.notes);
        // No row here comes near the cap on kept notes, so the list and the count must agree.
        EXPECT_EQ(reading.notes.size(), c.notes);
        if (c.notes != 0) {
            // rfind with position 0 can match nowhere but at the start, which makes this a test
            // for a prefix. Rows can thus give as much of the wording as matters to them.
            EXPECT_EQ(reading.notes.front().rfind(c.first_note, 0), 0u) << reading.notes.front();
        }
    }
}

// Faults in headers and in [controls] are tested with whole texts, so notes count lines from the
// top of the text. Keys below a skipped section are passed over silently: [my stick] with an axis
// key under it gives one note, not two.
TEST(ControlsFileTest, HostileSectionsAreSkippedWithANote) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t devices;
        bool has_any;
        std::string device;
        std::size_t notes;
        const char* first_note;
    };
    std::string many;
    for (int i = 0; i < 65; ++i) {
        many += "[" + std::string(30, '0') + (i < 10 ? "0" : "") + std::to_string(i) + "]\n";
    }
    // Each of these lines has no equals sign and earns a note, which takes the count past the
    // number of notes that are kept.
    std::string bad_lines;
    for (int i = 0; i < 150; ++i) {
        bad_lines += "garbage\n";
    }
    // For duplicates the first one counts: the second device key leaves guid_a chosen, and a
    // repeated [any] leaves has_any set. GUIDs and section names are compared without regard to
    // case, so the capital spelling of guid_a is a duplicate too.
    const Case cases[] = {
        {"empty", "", 0, false, "", 0, ""},
        {"a byte-order mark", "\xEF\xBB\xBF[any]\n", 0, true, "", 0, ""},
        {"a key before any section", "aileron_axis=3\n", 0, false, "", 1, "line 1: a key before any section"},
        {"a name that is no GUID", "[my stick]\naileron_axis=3\n", 0, false, "", 1, "line 1: a section that is"},
        {"a GUID one digit short", "["s + std::string(31, 'a') + "]\n", 0, false, "", 1, "line 1: a section that is"},
        {"no closing bracket", "[any\naileron_axis=3\n", 0, false, "", 1, "line 1: a section name without"},
        {"the same device twice", section(guid_a, "") + section(guid_a, "aileron_axis=3\n"), 1, false, "", 1,
         "line 2: a second section for this device"},
        {"the same device in other letters", section(guid_a, "") + "[03000000C82D00000660000011010000]\n", 1,
         false, "", 1, "line 2: a second section"},
        {"[any] twice", "[any]\n[ANY]\n", 0, true, "", 1, "line 2: a second [any] section"},
        {"the chosen device is no GUID", "[controls]\ndevice=stick\n", 0, false, "", 1, "line 2: device is not"},
        {"a second chosen device", "[controls]\ndevice="s + guid_a + "\ndevice=" + guid_b + "\n", 0, false, guid_a,
         1, "line 3: a second device key"},
        {"an unknown key in [controls]", "[controls]\nweather=clear\n", 0, false, "", 1, "line 2: an unknown key"},
        {"65 device sections", many, 64, false, "", 1, "line 65: more than 64 device sections"},
        {"150 bad lines: 100 notes kept", "[any]\n" + bad_lines, 0, true, "", 150, "line 2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlsReading reading = parse_controls_text(c.text);
        EXPECT_EQ(reading.controls.devices.size(), c.devices);
        EXPECT_EQ(reading.controls.has_any, c.has_any);
        EXPECT_EQ(reading.controls.device, c.device);
        EXPECT_EQ(reading.note_count, c.notes);
        // The count goes on after the list is full. With 150 bad lines note_count is 150 while 100
        // notes are kept, which bounds the memory a hostile file can take.
        EXPECT_EQ(reading.notes.size(), std::min(c.notes, max_kept_notes));
        if (c.notes != 0) {
            EXPECT_EQ(reading.notes.front().rfind(c.first_note, 0), 0u) << reading.notes.front();
        }
    }
}

// A device's section may name the twin, by its place among the devices with its GUID, and the
// plane it serves; [controls] may name the twin that flies.
TEST(ControlsFileTest, SectionsNameTheTwinAndThePlane) {
    struct Place {
        // Holds just the two parts of a section that this table is about. The defaulted comparison
        // lets whole vectors of them be compared, order included.
        std::int32_t index;
        std::string plane;
        bool operator==(const Place&) const = default;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<Place> sections;
        std::int32_t device_index;
        std::size_t notes;
        const char* first_note;
    };
    // The closing bracket is left off so that rows can add a twin or a plane before it.
    const std::string g = "["s + guid_a;
    const std::string device = "[controls]\ndevice="s + guid_a;
    // A section is identified by GUID, twin and plane together, with the plane compared regardless
    // of case: a.pla and A.PLA clash, while #2 with and without a plane are two sections.
    // Everything after the word plane belongs to the name, so "plane a.pla #2" is twin 1 with a
    // plane called "a.pla #2". A bad twin costs a section its place, but in [controls] it merely
    // falls back to the first twin.
    const Case cases[] = {
        {"the plain form is the first twin", g + "]\n", {{1, ""}}, 1, 0, ""},
        {"#1 is the plain form", g + " #1]\n", {{1, ""}}, 1, 0, ""},
        {"the second twin", g + " #2]\n", {{2, ""}}, 1, 0, ""},
        {"the last twin, blanks around", "[ " + std::string(guid_a) + "\t#16 ]\n", {{16, ""}}, 1, 0, ""},
        {"a plane, kept as written", g + " PLANE Racer.PLA]\n", {{1, "Racer.PLA"}}, 1, 0, ""},
        {"a twin's plane with a blank in its name", g + " #3 plane my racer.pla ]\n", {{3, "my racer.pla"}}, 1, 0, ""},
        {"every form of one GUID", g + "]\n" + g + " #2]\n" + g + " plane a.pla]\n" + g + " #2 plane a.pla]\n",
         {{1, ""}, {2, ""}, {1, "a.pla"}, {2, "a.pla"}}, 1, 0, ""},
        {"twin 17", g + " #17]\n", {}, 1, 1,
         "line 1: a device's twin that is not #1 to #16, so the section is skipped"},
        {"twin 0", g + " #0]\n", {}, 1, 1, "line 1: a device's twin"},
        {"a twin without a number", g + " #]\n", {}, 1, 1, "line 1: a device's twin"},
        {"a twin with a sign", g + " #+2]\n", {}, 1, 1, "line 1: a device's twin"},
        {"a twin by name", g + " #two]\n", {}, 1, 1, "line 1: a device's twin"},
        {"two twins", g + " #2 #3]\n", {}, 1, 1, "line 1: a device's section with more than a twin and a plane"},
        {"a plane before the twin", g + " plane a.pla #2]\n", {{1, "a.pla #2"}}, 1, 0, ""},
        {"another word", g + " planes a.pla]\n", {}, 1, 1, "line 1: a device's section with more than"},
        {"a plane without a name", g + " plane ]\n", {}, 1, 1,
         "line 1: a plane that is not a plane file's name without folders, so the section is skipped"},
        {"a plane with a folder", g + " plane planes/racer.pla]\n", {}, 1, 1, "line 1: a plane that is not"},
        {"a twin's plane with a folder", g + " #2 plane /racer.pla]\n", {}, 1, 1, "line 1: a plane that is not"},
        {"a plane with a control character", g + " plane racer\tx.pla]\n", {}, 1, 1, "line 1: a plane that is not"},
        {"the same twin twice", g + " #2]\n" + g + " #2]\n", {{2, ""}}, 1, 1,
         "line 2: a second section for this device, skipped: the first one counts"},
        {"the first twin by both forms", g + "]\n" + g + " #1]\n", {{1, ""}}, 1, 1, "line 2: a second section"},
        {"the same plane in other letters", g + " plane a.pla]\n" + g + " plane A.PLA]\n", {{1, "a.pla"}}, 1, 1,
         "line 2: a second section"},
        {"the chosen twin", device + " #2\n", {}, 2, 0, ""},
        {"the chosen twin, blanks around", device + " \t #16 \n", {}, 16, 0, ""},
        {"the chosen twin beyond the last", device + " #17\n", {}, 1, 1,
         "line 2: device's twin is not #1 to #16, so the first of them is used"},
        {"the chosen twin without its #", device + " 2\n", {}, 1, 1, "line 2: device's twin"},
        {"a twin stuck to the GUID", device + "#2\n", {}, 1, 1, "line 2: device is not a device's GUID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlsReading reading = parse_controls_text(c.text);
        std::vector<Place> sections;
        for (const ControllerSection& section : reading.controls.devices) {
            // The GUID must come out bare, without the twin or plane that followed it in the
            // brackets.
            EXPECT_EQ(section.guid, guid_a);
            sections.push_back(Place{section.index, section.plane});
        }
        EXPECT_EQ(sections, c.sections);
        EXPECT_EQ(reading.controls.device_index, c.device_index);
        EXPECT_EQ(reading.note_count, c.notes);
        if (c.notes != 0) {
            EXPECT_EQ(reading.notes.front().rfind(c.first_note, 0), 0u) << reading.notes.front();
        }
    }
}

// Values are chosen from the edges of what the parser accepts, because the writer must not produce
// anything the parser would refuse or alter.
TEST(ControlsFileTest, WhatIsWrittenReadsBackTheSame) {
    ControlsFile controls;
    controls.device = guid_b;
    // Brackets and an equals sign within a name must survive: the line has to be split at its
    // first equals sign and not be taken for a header.
    controls.devices.push_back(ControllerSection{guid_a, "Transmitter [USB] = 8 channels", transmitter_taer_profile});
    controls.devices.push_back(ControllerSection{guid_b, "", gamepad_profile});
    // Puts fields at their limits: axes 31 and 0, travels of no width at both ends of the range, a
    // centre equal to its minimum, and shapes of 1, 999 and -1000 thousandths, which lose their
    // value if decimals are dropped or badly padded.
    ControllerProfile odd{{31, true, 0, 0, no_centre, 500, 1000, 0, -1000},
                          {0, true, -32768, -32768, -32768, 1, 999, 5, 1},
                          {no_axis, false, 32767, 32767, no_centre, 0, 0, 1000, 10},
                          no_button,
                          63};
    controls.has_any = true;
    controls.any = odd;
    // Every field of this round: a mode whose axes the keys after it change, low rates, the
    // function buttons and the failsafe; twins and planes.
    ControllerProfile everything = transmitter_taer_profile;
    // The writer has to put the mode above the axis keys. Were it below them, reading would apply
    // mode 4 last and wipe out the aileron's axis 7.
    apply_stick_mode(everything, 4);
    everything.aileron.axis = 7;
    // Nothing, the whole, and a value that needs all three decimals: 333 has to be written as
    // 0.333 or an equal form to come back unchanged.
    everything.aileron.low_rate = 0;
    everything.elevator.low_rate = 1000;
    everything.throttle.low_rate = 333;
    everything.low_rate_button = 0;
    everything.restart_button = 63;
    everything.pause_button = 2;
    everything.joystick_button = 3;
    everything.throttle_button = 4;
    everything.take_over_button = 5;
    everything.failsafe = true;
    // Three more sections share guid_a with the first, told apart by twin and plane. If the writer
    // dropped either from a header, the parser could see a duplicate and skip it with a note.
    controls.devices.push_back(ControllerSection{guid_a, "Twin", everything, 2});
    controls.devices.push_back(ControllerSection{guid_a, "Racer", gamepad_profile, 1, "Racer.pla"});
    controls.devices.push_back(ControllerSection{guid_a, "Twin's racer", identity_profile, 16, "my racer.pla"});
    // The chosen device is guid_b, which has no section for twin 16. Choosing a twin does not
    // depend on its having a section.
    controls.device_index = 16;
    const ControlsReading reading = parse_controls_text(controls_text(controls));
    EXPECT_EQ(reading.note_count, 0u) << (reading.notes.empty() ? "" : reading.notes.front());
    EXPECT_EQ(reading.controls, controls);

    // A profile without the keys of later rounds is written without them, as before they were known.
    ControlsFile plain;
    plain.has_any = true;
    plain.devices.push_back(ControllerSection{guid_a, "Stick", identity_profile});
    plain.device = guid_a;
    const std::string text = controls_text(plain);
    // Starts at the first header, since the comment lines at the top of the file contain a #
    // themselves and would defeat the search below.
    const std::string sections = text.substr(text.find("\n["));
    // "rate" covers the low rates as well. "throttle_button" is spelled out because the throttle's
    // ordinary keys are always written.
    for (const char* key : {"centre", "expo", "rate", "trim", "deadband", "mode", "restart", "pause", "joystick",
                            "throttle_button", "take_over", "failsafe", "#", "plane"}) {
        EXPECT_EQ(sections.find(key), std::string::npos) << key;
    }

    // A name is written on one line without the control characters a device may report.
    controls.devices[0].name = "  two\nlines\tand\x7f more ";
    EXPECT_EQ(parse_controls_text(controls_text(controls)).controls.devices[0].name, "two lines and  more");
}

// A file with only the keys the set-up always knew is written as it always was, character for
// character.
TEST(ControlsFileTest, AFileWithoutTheLaterKeysIsWrittenAsBefore) {
    ControlsFile controls;
    controls.device = guid_a;
    controls.devices.push_back(ControllerSection{guid_a, "Stick", transmitter_aetr_profile});
    controls.has_any = true;
    // An axis or button that is absent is written as none, not left out, and the throttle's
    // reverse and travel are still written beside it.
    controls.any.throttle.axis = no_axis;
    controls.any.zoom_out_button = no_button;
    EXPECT_EQ(controls_text(controls),
              "# AviloWin's controls, written by Controls > Joystick set-up. Axes and buttons count from 0,\n"
              "# as SDL numbers them; the travel is in SDL units, from -32768 to 32767.\n"
              "\n[controls]\ndevice=03000000c82d00000660000011010000\n"
              "\n[03000000c82d00000660000011010000]\nname=Stick\n"
              "aileron_axis=0\naileron_reverse=no\naileron_min=-32768\naileron_max=32767\n"
              "elevator_axis=1\nelevator_reverse=no\nelevator_min=-32768\nelevator_max=32767\n"
              "throttle_axis=2\nthrottle_reverse=yes\nthrottle_min=-32762\nthrottle_max=32762\n"
              "zoom_in_button=0\nzoom_out_button=1\n"
              "\n[any]\n"
              "aileron_axis=0\naileron_reverse=no\naileron_min=-32768\naileron_max=32767\n"
              "elevator_axis=1\nelevator_reverse=no\nelevator_min=-32768\nelevator_max=32767\n"
              "throttle_axis=none\nthrottle_reverse=no\nthrottle_min=-32768\nthrottle_max=32767\n"
              "zoom_in_button=0\nzoom_out_button=none\n");
}

// Fixes the order of choice. The first row offers an own section, a gamepad and [any] at once, and
// the own section wins. The next takes that section away, and the gamepad preset comes before
// [any].
TEST(ControlsFileTest, TheProfileOfADevice) {
    struct Case {
        const char* name;
        bool own_section;
        bool has_any;
        bool gamepad;
        ControllerProfile expected;
    };
    // Differs from the identity by its throttle, so that the last two rows cannot be confused with
    // each other.
    ControllerProfile any = identity_profile;
    any.throttle.axis = no_axis;
    const Case cases[] = {
        {"its own section", true, true, true, transmitter_aetr_profile},
        {"a gamepad without one: the gamepad preset, not [any]", false, true, true, gamepad_profile},
        {"a joystick without one: [any]", false, true, false, any},
        {"nothing: the identity", false, false, false, identity_profile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsFile controls;
        if (c.own_section) {
            controls.devices.push_back(ControllerSection{guid_a, "", transmitter_aetr_profile});
        }
        controls.has_any = c.has_any;
        // Filled in even when has_any is false: the last row shows that the flag decides, not the
        // contents.
        controls.any = any;
        // The GUID is asked for in capitals while the section holds it in lower case, so the
        // lookup has to ignore case.
        EXPECT_EQ(profile_for_device(controls, "03000000C82D00000660000011010000", c.gamepad), c.expected);
    }
}

// GoogleTest builds a new fixture object for each test, so the two tests below do not share a
// folder.
class ControlsFileOnDiskTest : public ::testing::Test {
protected:
    testing::TempFolder folder_;
};

// A missing file is an ordinary first start: found is false and there is no note. Something that
// exists but is no regular file is found and gives one note.
TEST_F(ControlsFileOnDiskTest, ReadingAFileThatIsNotThereOrNoFileGivesTheIdentity) {
    struct Case {
        const char* name;
        std::string path;
        bool found;
        const char* first_note;
    };
    std::filesystem::create_directories(folder_.file("folder"));
    // Opening a FIFO to read normally waits for a writer, so a reader that did so would hang the
    // test run. The assertion keeps a failed mkfifo from turning this row into another missing
    // file.
    ASSERT_EQ(mkfifo(folder_.file("fifo").c_str(), 0600), 0);
    // Two MiB of line breaks follow the two useful lines, well past the limit of 1048576 bytes.
    // Empty lines give no notes of their own, so the one about the length stands alone.
    const std::string large = folder_.write("large.ini", "[any]\naileron_axis=3\n" + std::string(2u << 20, '\n'));
    const Case cases[] = {
        {"missing", folder_.file("missing.ini"), false, nullptr},
        {"in a missing folder", folder_.file("missing/controls.ini"), false, nullptr},
        {"a folder", folder_.file("folder"), true, "cannot be opened: Is a directory"},
        {"a FIFO, which must not block", folder_.file("fifo"), true, "cannot be opened: not a regular file"},
        {"a device that never ends", "/dev/zero", true, "cannot be opened: not a regular file"},
        {"over 1 MiB: the start is read", large, true, "the file is longer than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlsReading reading = read_controls_file(c.path);
        EXPECT_EQ(reading.found, c.found);
        if (c.first_note == nullptr) {
            EXPECT_EQ(reading.note_count, 0u);
        } else {
            // Stops the row before front() is called on a list that might be empty.
            ASSERT_EQ(reading.note_count, 1u);
            EXPECT_EQ(reading.notes.front().rfind(c.first_note, 0), 0u) << reading.notes.front();
        }
    }
    // The axis stands in the part before the cut, so a file that is too long still yields the
    // settings at its start.
    EXPECT_EQ(read_controls_file(large).controls.any.aileron.axis, 3);
}

// Counts folders as well as files, but does not look inside them. Hidden entries count too, so a
// leftover with a leading dot would be noticed.
std::size_t files_in(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST_F(ControlsFileOnDiskTest, WritingReplacesTheFileWholeOrLeavesItAsItWas) {
    ControlsFile controls;
    controls.device = guid_a;
    controls.devices.push_back(ControllerSection{guid_a, "Stick", transmitter_aetr_profile});
    // Neither config nor avilowin exists yet, so the first write has to make both folders.
    const std::string path = folder_.file("config/avilowin/controls.ini");
    std::string error;
    ASSERT_TRUE(write_controls_file(path, controls, error)) << error;
    EXPECT_EQ(read_controls_file(path).controls, controls);
    // The word struct is needed here because a function of the same name hides the type.
    struct stat first {};
    ASSERT_EQ(stat(path.c_str(), &first), 0);
    // The mask removes the file type bits from st_mode and leaves the permissions: the owner alone
    // may read and write.
    EXPECT_EQ(first.st_mode & 0777, 0600u);
    struct stat folder {};
    ASSERT_EQ(stat(folder_.file("config/avilowin").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // A new file takes the old one's name: a reader holding the old one keeps it whole.
    controls.devices[0].profile = gamepad_profile;
    ASSERT_TRUE(write_controls_file(path, controls, error)) << error;
    struct stat second {};
    ASSERT_EQ(stat(path.c_str(), &second), 0);
    // Different inode numbers prove that a second file took over the name. Had the old one been
    // rewritten in place, the number would be the same and a reader could meet half-written text.
    EXPECT_NE(second.st_ino, first.st_ino);
    EXPECT_EQ(read_controls_file(path).controls, controls);
    EXPECT_EQ(files_in(folder_.file("config/avilowin")), 1u) << "no temporary file is left";

    // Where the file cannot be written, nothing is left behind and the old file stays.
    struct Case {
        const char* name;
        std::string path;
        const char* error_start;
    };
    folder_.write("a_file", "x");
    // Here controls.ini is itself a folder, so a finished file cannot take that name. This failure
    // comes at the last step of a write, when there is already something to clean up.
    std::filesystem::create_directories(folder_.file("taken/controls.ini"));
    const Case cases[] = {
        {"a file where a folder must be", folder_.file("a_file/controls.ini"), "cannot make a file in "},
        {"a folder where the file must be", folder_.file("taken/controls.ini"), "cannot write '"},
        {"no file name", folder_.file("taken/"), "cannot write '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(write_controls_file(c.path, controls, error));
        // The same string served the earlier writes and rows, so each failure must replace its
        // contents for the start to match.
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
    }
    // The one entry is the controls.ini folder made above. Two failed writes into this folder have
    // added nothing to it.
    EXPECT_EQ(files_in(folder_.file("taken")), 1u);
    EXPECT_EQ(read_controls_file(path).controls, controls);
}

TEST(ControlsFilePathTest, LivesInTheConfigFolder) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the environment changes.
    const std::string kept = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(controls_file_path(), "/somewhere/config/avilowin/controls.ini");
    // The XDG rules call for absolute paths, so a relative value is ignored and the default below
    // the home folder is used.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(controls_file_path(), home_folder() + "/.config/avilowin/controls.ini");
    // Restores the environment for tests that run later in the same process. A variable that was
    // unset is removed again instead of being left empty. The checks above are EXPECT and not
    // ASSERT, so this is reached even when they fail.
    if (saved != nullptr) {
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace avilo::platform
