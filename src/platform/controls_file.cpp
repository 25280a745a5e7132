/*
 * Turns the text of a controls file into profiles for joystick devices, turns such profiles back
 * into text, and picks the profile that serves a given device. The path in runs from
 * read_controls_file, which fetches the bytes, to parse_controls_text, which cuts them into lines,
 * to ControlsParser, which keeps the current section between lines and must be told when the text
 * ends. Bad input becomes a note and reading goes on, so a faulty line costs only itself or its
 * section. The tables of keys drive the reader and part of the writer. The lookups at the end work
 * on a ControlsFile alone and need no parser.
 */
#include "platform/controls_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "base/ascii_case.h"
#include "base/is_blank.h"
#include "platform/atomic_file.h"
#include "platform/ini_text.h"
#include "platform/regular_file.h"
#include "platform/xdg_folders.h"

namespace avilo::platform {
namespace {

// Both the parser's stored GUIDs pass through here, so a file that gives them in capitals is
// written back in small letters.
std::string lower_case(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = ascii_lower(c);
    }
    return result;
}

// Where the first blank of the text is, or npos.
std::size_t first_blank(std::string_view text) {
    // Callers pass the result straight to substr as a length, where npos means the rest of the
    // text, so a text without a blank is taken whole. Using it as a start instead needs a test for
    // npos first.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_blank(text[i])) {
            return i;
        }
    }
    return std::string_view::npos;
}

// A decimal number from low to high thousandths, an optional sign included, with at most three
// digits after its point: "0.35" is 350. It is read in whole numbers, so that the thousandths
// are exact.
bool parse_thousandths(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& value) {
    if (text.empty()) {
        return false;
    }
    // The point splits the text, and the fraction is then padded to three digits and joined to the
    // whole part. For "0.35", digits is "0" and fraction "35", which join to "0350" and are read
    // as 350; "1" has no fraction and becomes "1000".
    const std::size_t point = text.find('.');
    std::string digits(text.substr(0, point));
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // An empty fraction is allowed only when there is no point, so "1." is refused while "1" is
    // not. The test for digits also keeps a second point or a sign out of the fraction. The limit
    // of three keeps 3 - fraction.size() below from wrapping around.
    if (fraction.size() > 3 || (point != std::string_view::npos && fraction.empty()) ||
        fraction.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    // A text may start with its point: ".5" becomes "0500" and "-.5" becomes "-0500", which is
    // -500.
    if (digits.empty() || digits == "+" || digits == "-") {
        digits += '0';
    }
    digits += std::string(fraction) + std::string(3 - fraction.size(), '0');
    return ini_integer(digits, low, high, value);
}

// Thousandths as parse_thousandths reads them, without the trailing zeros of the fraction.
std::string thousandths_text(std::int32_t value) {
    // Widened before the sign is turned, since the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    // The sign is written apart from the whole part, because -350 / 1000 is 0 and would lose it:
    // -350 gives "-0", then the fraction "35", so "-0.35".
    std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 1000);
    // Adding 1000 and dropping the first digit keeps the leading zeros: a remainder of 5 gives
    // "1005", then "005", so the value reads 0.005 and not 0.5.
    std::string fraction = std::to_string(1000 + magnitude % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : text + "." + fraction;
}

// The shape keys of each control, their member and range in thousandths; the identity profile
// holds each one's neutral value.
struct ShapeKey {
    const char* suffix;
    std::int32_t AxisSource::*member;
    std::int32_t low, high;
    const char* range;      // the range as a note names it
    const char* otherwise;  // what a note says stands in for a value that cannot be read
};

// The reader takes the range and the wording of its notes from here, and the writer takes the
// suffix. A new shape needs a row here and one for each control in profile_keys, whose key must be
// the control's name plus this suffix, or what is written is not known when it is read back.
constexpr ShapeKey shape_keys[] = {
    {"_deadband", &AxisSource::deadband, 0, 500, "from 0 to 0.5", "it stays neutral"},
    {"_expo", &AxisSource::expo, 0, 1000, "from 0 to 1", "it stays neutral"},
    {"_rate", &AxisSource::rate, 0, 1000, "from 0 to 1", "it stays neutral"},
    {"_trim", &AxisSource::trim, -1000, 1000, "from -1 to 1", "it stays neutral"},
    {"_low_rate", &AxisSource::low_rate, 0, 1000, "from 0 to 1", "the low rate is the rate"},
};

// Finds the row by member pointer, which ties the two tables together without repeating the
// ranges. The last return is not reached from the shape rows of profile_keys, as each of their
// members has a row in shape_keys.
const ShapeKey& shape_key_of(std::int32_t AxisSource::*member) {
    for (const ShapeKey& key : shape_keys) {
        if (key.member == member) {
            return key;
        }
    }
    return shape_keys[0];
}

// The keys of a profile section, each read into its place in the profile.
enum class ValueKind { name, mode, axis, throttle_axis, reverse, travel, centre, shape, button, function, failsafe };

// The kind decides which of the pointers are used; the others are null and must not be followed. A
// travel, centre or shape needs both control and travel, which together name one number, such as
// the trim of the elevator.
struct ProfileKey {
    const char* key;
    ValueKind kind;
    AxisSource ControllerProfile::*control;  // for axes, reverse flags and travels
    std::int32_t AxisSource::*travel;        // for travels (min, max, centre) and shapes
    std::int32_t ControllerProfile::*button;  // for buttons: the zooms and the functions
};

// A row's position also serves as its index in key_seen_, which takes its size from this table.
// The order of the rows has no effect on reading, but function buttons are written in the order
// they have here.
constexpr ProfileKey profile_keys[] = {
    {"name", ValueKind::name, nullptr, nullptr, nullptr},
    {"mode", ValueKind::mode, nullptr, nullptr, nullptr},
    {"aileron_axis", ValueKind::axis, &ControllerProfile::aileron, nullptr, nullptr},
    {"aileron_reverse", ValueKind::reverse, &ControllerProfile::aileron, nullptr, nullptr},
    {"aileron_min", ValueKind::travel, &ControllerProfile::aileron, &AxisSource::min, nullptr},
    {"aileron_max", ValueKind::travel, &ControllerProfile::aileron, &AxisSource::max, nullptr},
    {"aileron_centre", ValueKind::centre, &ControllerProfile::aileron, &AxisSource::centre, nullptr},
    {"aileron_deadband", ValueKind::shape, &ControllerProfile::aileron, &AxisSource::deadband, nullptr},
    {"aileron_expo", ValueKind::shape, &ControllerProfile::aileron, &AxisSource::expo, nullptr},
    {"aileron_rate", ValueKind::shape, &ControllerProfile::aileron, &AxisSource::rate, nullptr},
    {"aileron_trim", ValueKind::shape, &ControllerProfile::aileron, &AxisSource::trim, nullptr},
    {"aileron_low_rate", ValueKind::shape, &ControllerProfile::aileron, &AxisSource::low_rate, nullptr},
    {"elevator_axis", ValueKind::axis, &ControllerProfile::elevator, nullptr, nullptr},
    {"elevator_reverse", ValueKind::reverse, &ControllerProfile::elevator, nullptr, nullptr},
    {"elevator_min", ValueKind::travel, &ControllerProfile::elevator, &AxisSource::min, nullptr},
    {"elevator_max", ValueKind::travel, &ControllerProfile::elevator, &AxisSource::max, nullptr},
    {"elevator_centre", ValueKind::centre, &ControllerProfile::elevator, &AxisSource::centre, nullptr},
    {"elevator_deadband", ValueKind::shape, &ControllerProfile::elevator, &AxisSource::deadband, nullptr},
    {"elevator_expo", ValueKind::shape, &ControllerProfile::elevator, &AxisSource::expo, nullptr},
    {"elevator_rate", ValueKind::shape, &ControllerProfile::elevator, &AxisSource::rate, nullptr},
    {"elevator_trim", ValueKind::shape, &ControllerProfile::elevator, &AxisSource::trim, nullptr},
    {"elevator_low_rate", ValueKind::shape, &ControllerProfile::elevator, &AxisSource::low_rate, nullptr},
    {"throttle_axis", ValueKind::throttle_axis, &ControllerProfile::throttle, nullptr, nullptr},
    {"throttle_reverse", ValueKind::reverse, &ControllerProfile::throttle, nullptr, nullptr},
    {"throttle_min", ValueKind::travel, &ControllerProfile::throttle, &AxisSource::min, nullptr},
    {"throttle_max", ValueKind::travel, &ControllerProfile::throttle, &AxisSource::max, nullptr},
    {"throttle_centre", ValueKind::centre, &ControllerProfile::throttle, &AxisSource::centre, nullptr},
    {"throttle_deadband", ValueKind::shape, &ControllerProfile::throttle, &AxisSource::deadband, nullptr},
    {"throttle_expo", ValueKind::shape, &ControllerProfile::throttle, &AxisSource::expo, nullptr},
    {"throttle_rate", ValueKind::shape, &ControllerProfile::throttle, &AxisSource::rate, nullptr},
    {"throttle_trim", ValueKind::shape, &ControllerProfile::throttle, &AxisSource::trim, nullptr},
    {"throttle_low_rate", ValueKind::shape, &ControllerProfile::throttle, &AxisSource::low_rate, nullptr},
    {"zoom_in_button", ValueKind::button, nullptr, nullptr, &ControllerProfile::zoom_in_button},
    {"zoom_out_button", ValueKind::button, nullptr, nullptr, &ControllerProfile::zoom_out_button},
    {"low_rate_button", ValueKind::function, nullptr, nullptr, &ControllerProfile::low_rate_button},
    {"restart_button", ValueKind::function, nullptr, nullptr, &ControllerProfile::restart_button},
    {"pause_button", ValueKind::function, nullptr, nullptr, &ControllerProfile::pause_button},
    {"joystick_button", ValueKind::function, nullptr, nullptr, &ControllerProfile::joystick_button},
    {"throttle_button", ValueKind::function, nullptr, nullptr, &ControllerProfile::throttle_button},
    {"take_over_button", ValueKind::function, nullptr, nullptr, &ControllerProfile::take_over_button},
    {"failsafe", ValueKind::failsafe, nullptr, nullptr, nullptr},
};

constexpr std::size_t profile_key_count = sizeof profile_keys / sizeof profile_keys[0];

// The names and the members below run in the same order, and the parser's arrays of line numbers
// use the same index, so a change to one order must be made in both tables.
const char* const control_names[] = {"aileron", "elevator", "throttle"};
AxisSource ControllerProfile::* const controls_in_order[] = {&ControllerProfile::aileron, &ControllerProfile::elevator,
                                                             &ControllerProfile::throttle};

// The reader's state while it walks the lines.
class ControlsParser {
public:
    explicit ControlsParser(ControlsReading& reading) : reading_(reading) {}

    // Expects the lines in order with their numbers, since the section opened by one line governs
    // those after it, and the number is kept for the notes and for the checks at the section's
    // end.
    void take_line(std::string_view line, std::size_t number) {
        line_ = number;
        if (line.size() > max_controls_line_length) {
            note("longer than " + std::to_string(max_controls_line_length) + " characters, so it is not read");
            return;
        }
        const std::string_view text = ini_trimmed(line);
        // Comment marks are looked for only at the start of a line, so in "pause_button=4 ; x" the
        // value handed on is "4 ; x", which is then refused as a button number.
        if (text.empty() || text.front() == ';' || text.front() == '#') {
            return;
        }
        if (text.front() == '[') {
            start_section(text);
            return;
        }
        // The line is split at its first '=', so a name or another value may hold further ones.
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            note("is not a key=value line");
            return;
        }
        take_key(ini_trimmed(text.substr(0, equals)), ini_trimmed(text.substr(equals + 1)));
    }

    // Must follow the last line: no new section header comes to close the last section, and
    // without this call its travels and centres would go unchecked.
    void finish() { finish_section(); }

    void note(const std::string& what) { add_note("line " + std::to_string(line_) + ": " + what); }

    // The count goes on after the list is full, so that note_count tells how many notes there were
    // and not just how many were kept.
    void add_note(std::string text) {
        if (reading_.notes.size() < max_kept_notes) {
            reading_.notes.push_back(std::move(text));
        }
        ++reading_.note_count;
    }

private:
    // In none a key earns a note, while in skipped it is passed over in silence, because the
    // header that was refused has already been noted.
    enum class Section { none, device, any, controls, skipped };

    void start_section(std::string_view text) {
        // Must come before section_ changes or a device is added, because the check reaches the
        // ending section's profile through both.
        finish_section();
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            note("a section name without its closing ']', so the section is skipped");
            section_ = Section::skipped;
            return;
        }
        // The text starts with '[', so close is at least 1 and the length cannot wrap. Whatever
        // follows the ']' on the line is ignored.
        const std::string_view name = ini_trimmed(text.substr(1, close - 1));
        ControlsFile& controls = reading_.controls;
        // Set before the name is judged, so that each early return below leaves the section
        // skipped; only a section that is accepted sets another state.
        section_ = Section::skipped;
        if (same_ignoring_ascii_case(name, "any")) {
            if (seen_any_) {
                note("a second [any] section, skipped: the first one counts");
                return;
            }
            seen_any_ = true;
            // Set by the header alone, so an [any] section without keys still counts as one and
            // serves devices that have no section of their own.
            controls.has_any = true;
            begin_profile(Section::any);
        } else if (same_ignoring_ascii_case(name, "controls")) {
            if (seen_controls_) {
                note("a second [controls] section, skipped: the first one counts");
                return;
            }
            seen_controls_ = true;
            section_ = Section::controls;
            seen_device_key_ = false;
        } else if (const std::string_view guid = name.substr(0, first_blank(name)); is_device_guid(guid)) {
            start_device_section(guid, ini_trimmed(name.substr(guid.size())));
        } else {
            note("a section that is neither a device's GUID (32 hexadecimal digits), [any] nor [controls], skipped");
        }
    }

    // A device's section: its GUID, then "#N" for a twin other than the first, then "plane NAME"
    // for a section that serves one plane file.
    void start_device_section(std::string_view guid, std::string_view rest) {
        // A section without a "#N" is the first twin's, so it and one with "#1" are the same
        // section and the second of them is skipped as a duplicate.
        std::int32_t index = 1;
        if (!rest.empty() && rest.front() == '#') {
            const std::size_t blank = first_blank(rest);
            if (!parse_twin(rest.substr(0, blank), index)) {
                note("a device's twin that is not #1 to #" + std::to_string(max_twin_index) +
                     ", so the section is skipped");
                return;
            }
            rest = blank == std::string_view::npos ? std::string_view() : ini_trimmed(rest.substr(blank));
        }
        std::string_view plane;
        if (!rest.empty()) {
            // Only the first blank separates, so a plane's name may hold blanks: "#2 plane my
            // plane" gives twin 2 and the plane "my plane".
            const std::size_t blank = first_blank(rest);
            if (!same_ignoring_ascii_case(rest.substr(0, blank), "plane")) {
                note("a device's section with more than a twin and a plane after its GUID, skipped");
                return;
            }
            plane = blank == std::string_view::npos ? std::string_view() : ini_trimmed(rest.substr(blank));
            // A control character could not be written back as it was read.
            const bool control_character = std::any_of(plane.begin(), plane.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
            });
            // An empty name is refused and not stored, because an empty plane marks a section that
            // serves every plane, which is wider than what the header asked for.
            if (plane.empty() || plane.find('/') != std::string_view::npos || control_character) {
                note("a plane that is not a plane file's name without folders, so the section is skipped");
                return;
            }
        }
        ControlsFile& controls = reading_.controls;
        // Twin, plane and GUID together tell sections apart, so one device may have a general
        // section and one for each of several planes. The comparison ignores ASCII case as the
        // lookups do; otherwise a second section could be stored that no lookup would reach.
        for (const ControllerSection& section : controls.devices) {
            if (same_ignoring_ascii_case(section.guid, guid) && section.index == index &&
                same_ignoring_ascii_case(section.plane, plane)) {
                note("a second section for this device, skipped: the first one counts");
                return;
            }
        }
        if (controls.devices.size() >= max_device_sections) {
            note("more than " + std::to_string(max_device_sections) + " device sections, so this one is skipped");
            return;
        }
        // The profile starts as the identity profile, so a key that the section leaves out keeps
        // the plain joystick's value. The entry must exist before begin_profile makes the section
        // current, as profile() takes the last one in the list.
        controls.devices.push_back(
            ControllerSection{lower_case(guid), std::string(), identity_profile, index, std::string(plane)});
        begin_profile(Section::device);
    }

    void begin_profile(Section kind) {
        section_ = kind;
        // Keys are counted as seen for one section at a time, so that the same key may stand in
        // the next.
        for (bool& seen : key_seen_) {
            seen = false;
        }
        for (std::size_t& line : travel_line_) {
            line = 0;
        }
    }

    // Valid only in a device or [any] section. In another state it would take the last device's
    // profile, which may belong to an earlier section or not exist at all.
    ControllerProfile& profile() {
        ControlsFile& controls = reading_.controls;
        return section_ == Section::any ? controls.any : controls.devices.back().profile;
    }

    void take_key(std::string_view key, std::string_view value) {
        switch (section_) {
            case Section::none: note("a key before any section, so it is not read"); return;
            case Section::skipped: return;
            case Section::controls: take_controls_key(key, value); return;
            case Section::device:
            case Section::any: take_profile_key(key, value); return;
        }
    }

    void take_controls_key(std::string_view key, std::string_view value) {
        if (!same_ignoring_ascii_case(key, "device")) {
            note("an unknown key in [controls]");
            return;
        }
        if (seen_device_key_) {
            note("a second device key, not read: the first one counts");
            return;
        }
        // Marked as seen before the value is judged, so a first key with a bad GUID still bars a
        // second one.
        seen_device_key_ = true;
        const std::size_t blank = first_blank(value);
        const std::string_view guid = value.substr(0, blank);
        if (!is_device_guid(guid)) {
            note("device is not a device's GUID (32 hexadecimal digits)");
            return;
        }
        reading_.controls.device = lower_case(guid);
        // What follows the GUID is optional. A bad twin costs only the twin, since the GUID has
        // been stored by then.
        if (blank != std::string_view::npos &&
            !parse_twin(ini_trimmed(value.substr(blank)), reading_.controls.device_index)) {
            note("device's twin is not #1 to #" + std::to_string(max_twin_index) + ", so the first of them is used");
        }
    }

    // "#N", the place of a device among those with its GUID, from 1 to max_twin_index.
    static bool parse_twin(std::string_view text, std::int32_t& index) {
        // The length is tested first, so that text[1] exists. The signs are refused here because
        // the number reader accepts them, and "#+2" would otherwise pass as "#2".
        return text.size() >= 2 && text.front() == '#' && text[1] != '+' && text[1] != '-' &&
               ini_integer(text.substr(1), 1, max_twin_index, index);
    }

    void take_profile_key(std::string_view key, std::string_view value) {
        std::size_t index = 0;
        // The index that the search ends on is used for the table's row and for key_seen_ alike,
        // and it must be checked against the count before either is touched.
        while (index < profile_key_count && !same_ignoring_ascii_case(key, profile_keys[index].key)) {
            ++index;
        }
        if (index == profile_key_count) {
            note("an unknown key");
            return;
        }
        const ProfileKey& k = profile_keys[index];
        const std::string key_name = k.key;
        if (key_seen_[index]) {
            note("a second " + key_name + " in this section, not read: the first one counts");
            return;
        }
        // A key counts as seen even when its value turns out to be unreadable, so a later line
        // with the same key does not repair it; its note names that line as a second one.
        key_seen_[index] = true;
        ControllerProfile& p = profile();
        std::int32_t number = 0;
        bool flag = false;
        switch (k.kind) {
            case ValueKind::name:
                // An [any] section may hold a name, which is passed over without a note, as it
                // stands for no single device.
                if (section_ == Section::device) {
                    reading_.controls.devices.back().name = std::string(value.substr(0, 200));
                }
                return;
            case ValueKind::axis:
                if (!ini_integer(value, 0, max_controller_axes - 1, number)) {
                    note(key_name + " is not an axis number from 0 to " + std::to_string(max_controller_axes - 1) +
                         ", so the joystick's own is used");
                    return;
                }
                (p.*k.control).axis = number;
                return;
            // Only the throttle may be given as none, which leaves it without an axis and the
            // device with two axes instead of three.
            case ValueKind::throttle_axis:
                if (same_ignoring_ascii_case(value, "none")) {
                    (p.*k.control).axis = no_axis;
                    return;
                }
                if (!ini_integer(value, 0, max_controller_axes - 1, number)) {
                    note(key_name + " is neither none nor an axis number from 0 to " +
                         std::to_string(max_controller_axes - 1) + ", so the joystick's own is used");
                    return;
                }
                (p.*k.control).axis = number;
                return;
            case ValueKind::reverse:
                if (!ini_flag(value, flag)) {
                    note(key_name + " is neither yes nor no, so it stays no");
                    return;
                }
                (p.*k.control).reverse = flag;
                return;
            case ValueKind::travel:
            case ValueKind::centre: {
                // A centre is read and stored like an end of the travel; only the wording of the
                // note and the array that records the line differ. Minimum, maximum and centre are
                // not compared here, because they may come in any order and the others may still
                // be missing.
                const bool centre = k.kind == ValueKind::centre;
                // The range starts at -32768, one above no_centre, so a centre given in the file
                // cannot be mistaken for the mark that there is none.
                if (!ini_integer(value, sdl_axis_min, sdl_axis_max, number)) {
                    note(key_name + " is not a whole number from -32768 to 32767, so " +
                         (centre ? "the travel has no centre" : "the joystick's own is used"));
                    return;
                }
                (p.*k.control).*k.travel = number;
                (centre ? centre_line_ : travel_line_)[control_of(k.control)] = line_;
                return;
            }
            case ValueKind::shape: {
                // The row for the member gives the range. For "aileron_trim=-0.25" it is the
                // trim's, -1000 to 1000, and the stored value is -250; the same text for a rate is
                // refused, as its range starts at 0.
                const ShapeKey& shape = shape_key_of(k.travel);
                if (!parse_thousandths(value, shape.low, shape.high, number)) {
                    note(key_name + " is not a number " + shape.range + " with at most three decimals, so " +
                         shape.otherwise);
                    return;
                }
                (p.*k.control).*k.travel = number;
                return;
            }
            // Zoom and function buttons are read alike and differ only in their note: a zoom falls
            // back to a button of its own, a function to none.
            case ValueKind::button:
            case ValueKind::function:
                if (same_ignoring_ascii_case(value, "none")) {
                    p.*k.button = no_button;
                    return;
                }
                if (!ini_integer(value, 0, max_controller_buttons - 1, number)) {
                    note(key_name + " is neither none nor a button number from 0 to " +
                         std::to_string(max_controller_buttons - 1) +
                         (k.kind == ValueKind::button ? ", so the joystick's own is used" : ", so no button works it"));
                    return;
                }
                p.*k.button = number;
                return;
            case ValueKind::mode:
                // The mode fills the axes here, so that the axis keys after it change what it gave.
                if (!ini_integer(value, 1, 4, number)) {
                    note("mode is not a stick mode from 1 to 4, so the axes stay as they are");
                    return;
                }
                // The order of lines matters here: an axis, reverse, minimum or maximum above the
                // mode line is overwritten, as the mode gives each control SDL's whole travel, not
                // reversed. Centres and shape values above it stay.
                apply_stick_mode(p, number);
                return;
            case ValueKind::failsafe:
                if (!ini_flag(value, flag)) {
                    note("failsafe is neither yes nor no, so it stays no");
                    return;
                }
                p.failsafe = flag;
                return;
        }
    }

    // Gives the index that the arrays of line numbers share with controls_in_order. The return of
    // 0 after the loop is not reached from profile_keys, whose travel and centre rows name just
    // these three controls.
    static std::size_t control_of(AxisSource ControllerProfile::*control) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (controls_in_order[i] == control) {
                return i;
            }
        }
        return 0;
    }

    // A travel whose minimum lies above its maximum is refused as a whole, and a centre outside its
    // travel is dropped.
    void finish_section() {
        // Sections without a profile have nothing to check, and profile() must not be called for
        // them.
        if (section_ != Section::device && section_ != Section::any) {
            return;
        }
        ControllerProfile& p = profile();
        for (std::size_t i = 0; i < 3; ++i) {
            AxisSource& source = p.*controls_in_order[i];
            // Equal ends pass; only a crossed travel is replaced. This comes before the centre's
            // check, which needs the final travel: with a minimum of 1000, a maximum of -1000 and
            // a centre of 0, the travel becomes -32768 to 32767 and the centre stays.
            if (source.min > source.max) {
                const std::string control = control_names[i];
                // add_note is used and not note, because line_ has moved on by now, often to the
                // next section's header; the note should name the line that set the travel.
                add_note("line " + std::to_string(travel_line_[i]) + ": " + control + "_min lies above " + control +
                         "_max, so the joystick's whole travel is used");
                // The aileron's travel serves for each control, as the identity profile gives all
                // three the same one.
                source.min = identity_profile.aileron.min;
                source.max = identity_profile.aileron.max;
            }
            if (source.centre != no_centre && !has_centre(source)) {
                const std::string control = control_names[i];
                add_note("line " + std::to_string(centre_line_[i]) + ": " + control + "_centre lies outside " +
                         control + "_min to " + control + "_max, so the travel has no centre");
                source.centre = no_centre;
            }
        }
    }

    // Held by reference and filled as the lines come, so the reading must outlive the parser.
    ControlsReading& reading_;
    Section section_ = Section::none;
    // The number of the line being read, counted from 1; note() puts it before its text.
    std::size_t line_ = 0;
    bool seen_any_ = false;
    bool seen_controls_ = false;
    bool seen_device_key_ = false;
    // One flag for each row of profile_keys, in the same order.
    bool key_seen_[profile_key_count] = {};
    std::size_t travel_line_[3] = {};  // the line that last set each control's travel
    std::size_t centre_line_[3] = {};  // the line that set each control's centre
};

// A name as the file can hold it on one line: control characters become blanks, and the
// blanks at either end go, as the reader drops them.
std::string one_line(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        // A line break inside a name would end its line, and the rest would be read back as a key
        // or a section of its own. The cast keeps bytes above 0x7f, as in UTF-8 text, from
        // counting as negative and so being blanked.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = ' ';
        }
    }
    return std::string(ini_trimmed(text));
}

void append_profile(std::string& text, const ControllerProfile& profile) {
    // The mode comes first, since it fills the axes that the keys after it name.
    if (profile.mode != no_stick_mode) {
        text += "mode=" + std::to_string(profile.mode) + "\n";
    }
    // Axis, direction and travel are written even when a mode is given, so the keys restate after
    // the mode line what the profile really holds, including any change made to what the mode
    // filled.
    for (std::size_t i = 0; i < 3; ++i) {
        const AxisSource& source = profile.*controls_in_order[i];
        const std::string control = control_names[i];
        const std::string axis = source.axis == no_axis ? std::string("none") : std::to_string(source.axis);
        text += control + "_axis=" + axis + "\n";
        text += control + "_reverse=" + (source.reverse ? "yes" : "no") + "\n";
        text += control + "_min=" + std::to_string(source.min) + "\n";
        text += control + "_max=" + std::to_string(source.max) + "\n";
        // no_centre itself is never written, as the reader would refuse -32769; leaving the key
        // out reads back as no centre.
        if (source.centre != no_centre) {
            text += control + "_centre=" + std::to_string(source.centre) + "\n";
        }
        for (const ShapeKey& shape : shape_keys) {
            // Neutral values are left out, and for the low rate this is needed: its default of -1
            // means the rate itself and lies outside the 0 to 1000 that the reader accepts.
            if (source.*shape.member != identity_profile.aileron.*shape.member) {
                text += control + shape.suffix + "=" + thousandths_text(source.*shape.member) + "\n";
            }
        }
    }
    const auto button = [](std::int32_t b) { return b == no_button ? std::string("none") : std::to_string(b); };
    text += "zoom_in_button=" + button(profile.zoom_in_button) + "\n";
    text += "zoom_out_button=" + button(profile.zoom_out_button) + "\n";
    // A function button is written only when one is given, as its default is none.
    for (const ProfileKey& key : profile_keys) {
        if (key.kind == ValueKind::function && profile.*key.button != no_button) {
            text += std::string(key.key) + "=" + button(profile.*key.button) + "\n";
        }
    }
    if (profile.failsafe) {
        text += "failsafe=yes\n";
    }
}

}  // namespace

ControlsReading parse_controls_text(std::string_view text) {
    ControlsReading reading;
    // Set even for an empty text: it tells a file that exists from one that does not.
    reading.found = true;
    // A byte-order mark, as some editors write, is no part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    ControlsParser parser(reading);
    std::size_t number = 1;
    // A final line without a line break is read and ends the loop by the break; a text that ends
    // in one leaves nothing over, so no empty extra line is counted.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        parser.take_line(text.substr(0, end), number);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
        ++number;
    }
    parser.finish();
    return reading;
}

ControlsReading read_controls_file(const std::string& path) {
    int error = 0;
    std::FILE* const file = open_regular_file(path.c_str(), error);
    if (file == nullptr) {
        ControlsReading reading;
        // A file that does not exist is no trouble: the reading comes back with no note and found
        // left as it was made. Any other failure sets found and leaves one note, so a caller can
        // tell a file it may not open from one that is absent.
        if (error != ENOENT) {
            reading.found = true;
            reading.notes.push_back(std::string("cannot be opened: ") + open_error_text(error));
            reading.note_count = 1;
        }
        return reading;
    }
    // Closes the file on each way out from here on, including an exception from the string's
    // growth.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    // Read in chunks up to one byte beyond the limit, which shows whether the file goes on.
    std::string bytes;
    char chunk[16384];
    std::size_t got = 0;
    // The size is tested with <=, so a file of exactly the limit gets one more read, which returns
    // 0 and shows that it ends there. The last chunk may carry the text well past the limit, and
    // the resize below cuts that off.
    while (bytes.size() <= max_controls_file_size && (got = std::fread(chunk, 1, sizeof chunk, file)) != 0) {
        bytes.append(chunk, got);
    }
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. What was
    // read before the error is still parsed.
    const bool failed = std::ferror(file) != 0;
    const bool longer = bytes.size() > max_controls_file_size;
    bytes.resize(longer ? max_controls_file_size : bytes.size());
    ControlsReading reading = parse_controls_text(bytes);
    std::string trouble;
    if (failed) {
        trouble = "could not be read to its end, so only what was read counts";
    } else if (longer) {
        trouble = "is longer than " + std::to_string(max_controls_file_size) + " bytes, so only that much is read";
    }
    if (!trouble.empty()) {
        // Trouble with the whole file goes before the notes on single lines. If the list was
        // already full, its last note makes room, while note_count still includes it.
        reading.notes.insert(reading.notes.begin(), "the file " + trouble);
        if (reading.notes.size() > max_kept_notes) {
            reading.notes.pop_back();
        }
        ++reading.note_count;
    }
    return reading;
}

std::string controls_text(const ControlsFile& controls) {
    std::string text =
        "# AviloWin's controls, written by Controls > Joystick set-up. Axes and buttons count from 0,\n"
        "# as SDL numbers them; the travel is in SDL units, from -32768 to 32767.\n";
    // The section is written only when a device has been chosen. The twin is left out when it is
    // 1, which is how the reader takes a GUID that stands alone.
    if (!controls.device.empty()) {
        text += "\n[controls]\ndevice=" + controls.device;
        if (controls.device_index != 1) {
            text += " #" + std::to_string(controls.device_index);
        }
        text += "\n";
    }
    // The sections keep their order, and each header is built as start_device_section takes it
    // apart: GUID, then "#N", then "plane" and the name.
    for (const ControllerSection& section : controls.devices) {
        text += "\n[" + section.guid;
        if (section.index != 1) {
            text += " #" + std::to_string(section.index);
        }
        if (!section.plane.empty()) {
            text += " plane " + one_line(section.plane);
        }
        text += "]\n";
        text += "name=" + one_line(section.name) + "\n";
        append_profile(text, section.profile);
    }
    if (controls.has_any) {
        text += "\n[any]\n";
        append_profile(text, controls.any);
    }
    return text;
}

bool write_controls_file(const std::string& path, const ControlsFile& controls, std::string& error) {
    return write_file_atomically(path, controls_text(controls), error);
}

std::string controls_file_path() {
    // Without a configuration folder the path stays empty, as adding the rest would otherwise name
    // a file under the root folder.
    const std::string config = xdg_config_home();
    return config.empty() ? std::string() : config + "/avilowin/controls.ini";
}

bool is_device_guid(std::string_view text) {
    // The length is exact, so a GUID with dashes or braces is refused. Letters may be of either
    // case, since the stored form is lowered and comparisons ignore case.
    if (text.size() != 32) {
        return false;
    }
    for (const char c : text) {
        const char l = ascii_lower(c);
        if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f'))) {
            return false;
        }
    }
    return true;
}

namespace {

const ControllerSection* find_exact_section(const ControlsFile& controls, std::string_view guid, std::int32_t index,
                                           std::string_view plane) {
    // An empty plane matches only the sections without one; it does not mean any plane.
    // find_device_section relies on this to ask for the general section in a step of its own.
    for (const ControllerSection& section : controls.devices) {
        if (same_ignoring_ascii_case(section.guid, guid) && section.index == index &&
            same_ignoring_ascii_case(section.plane, plane)) {
            return &section;
        }
    }
    return nullptr;
}

}  // namespace

const ControllerSection* find_device_section(const ControlsFile& controls, std::string_view guid, std::int32_t index,
                                             std::string_view plane) {
    // The most particular section first: this twin for this plane, this twin for every plane,
    // then the first twin's, for this plane and for every plane.
    const ControllerSection* found = nullptr;
    // For twin 2 and the plane "a" the order is 2 with "a", 2 without a plane, 1 with "a", 1
    // without a plane. So a twin's own general section wins over the first twin's section for this
    // very plane. The pointer returned leads into controls.devices and holds only while that list
    // is unchanged.
    if (!plane.empty()) {
        found = find_exact_section(controls, guid, index, plane);
    }
    if (found == nullptr) {
        found = find_exact_section(controls, guid, index, {});
    }
    // The first twin has been tried already when index is 1, so only the others fall back to it.
    if (found == nullptr && index != 1) {
        if (!plane.empty()) {
            found = find_exact_section(controls, guid, 1, plane);
        }
        if (found == nullptr) {
            found = find_exact_section(controls, guid, 1, {});
        }
    }
    return found;
}

bool has_set_up(const ControlsFile& controls, std::string_view guid, bool gamepad, std::int32_t index,
                std::string_view plane) {
    // The three conditions are those under which profile_for_device has something other than its
    // last resort, the identity profile, so the two functions must change together.
    return gamepad || controls.has_any || find_device_section(controls, guid, index, plane) != nullptr;
}

ControllerProfile profile_for_device(const ControlsFile& controls, std::string_view guid, bool gamepad,
                                     std::int32_t index, std::string_view plane) {
    // The device's own section wins even over the mapping of a game controller. [any] comes after
    // that mapping, so it never changes a game controller, only devices that are none.
    if (const ControllerSection* section = find_device_section(controls, guid, index, plane)) {
        return section->profile;
    }
    if (gamepad) {
        return gamepad_profile;
    }
    return controls.has_any ? controls.any : identity_profile;
}

}  // namespace avilo::platform
