/*
 * Turns script text into an InputScript in two stages. ScriptParser::take_line checks a line by
 * itself and passes it to parse_line, where it becomes the joystick's shape or one InputEvent. The
 * helpers below return only a reason as text, and take_line adds the line number to it. What
 * depends on tick order waits for ScriptParser::finish, which sorts the events and walks through
 * them with the device each one would meet. parse_input_script drives both stages for text already
 * in memory.
 */
#include "script/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "recording/recording_reader.h"
#include "recording/script_words.h"

namespace avilo::tool {
namespace {

// A finite decimal number, the whole word, read the same in every locale.
bool parse_number(std::string_view word, double& out) {
    // std::from_chars takes a leading minus but no plus, so one plus is dropped here: "+0.5" is
    // read as "0.5".
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
    }
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out, std::chars_format::general);
    // Each test refuses something different: ec an empty word or a number out of a double's range
    // such as "1e999", ptr trailing characters as in "5x", and isfinite the words "inf" and "nan",
    // which from_chars accepts.
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// Resolves \e (Escape), \s (space) and \\ (backslash); any other escape is an error.
std::optional<std::string> unescape_keys(std::string_view word, std::string& keys) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '\\') {
            keys += word[i];
            continue;
        }
        // Steps on to the letter after the backslash, so the loop's own ++i then passes both. The
        // word a\sb thus gives three characters: a, a space and b.
        if (++i == word.size()) {
            return "key text ends with a lone backslash (write a backslash as \\\\)";
        }
        switch (word[i]) {
            case 'e': keys += '\x1b'; break;
            case 's': keys += ' '; break;
            case '\\': keys += '\\'; break;
            default:
                return "unknown escape " + shown_word(word.substr(i - 1, 2)) + " in key text (use \\e, \\s or \\\\)";
        }
    }
    return std::nullopt;
}

// The single spelling of each command, used by kind_of to read it and by the messages to name it.
// The switch has no default, and the empty string after it is reached only by a value that is no
// enumerator.
const char* command_word(InputKind kind) {
    switch (kind) {
        case InputKind::throttle: return "throttle";
        case InputKind::elevator: return "elevator";
        case InputKind::aileron: return "aileron";
        case InputKind::key: return "key";
        case InputKind::stick: return "stick";
        case InputKind::axis: return "axis";
        case InputKind::button: return "button";
        case InputKind::unplug: return "unplug";
        case InputKind::plug: return "plug";
        case InputKind::restart: return "restart";
        case InputKind::air: return "air";
        case InputKind::controls: return "controls";
    }
    return "";
}

std::optional<InputKind> kind_of(std::string_view word) {
    // A new kind has to be added to this list as well as to command_word, or its word is reported
    // as an unknown command.
    for (InputKind kind : {InputKind::throttle, InputKind::elevator, InputKind::aileron, InputKind::key,
                           InputKind::stick, InputKind::axis, InputKind::button, InputKind::unplug, InputKind::plug,
                           InputKind::restart, InputKind::air, InputKind::controls}) {
        if (word == command_word(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// AXES BUTTONS [gamepad] from words[first] on, for the joystick line (what = "joystick") and a
// plug line (what = "plug").
std::optional<std::string> parse_shape(const std::vector<std::string_view>& words, std::size_t first,
                                       const std::string& what, DeviceShape& shape) {
    // The caller must have checked that words holds two or three words from first on, since both
    // numbers are read without a look at the size.
    long long axes = 0;
    long long buttons = 0;
    if (!parse_whole_number(words[first], 0, max_joystick_axes, axes)) {
        return what + " axes " + shown_word(words[first]) + " is not a whole number from 0 to " +
               std::to_string(max_joystick_axes);
    }
    if (!parse_whole_number(words[first + 1], 0, max_joystick_buttons, buttons)) {
        return what + " buttons " + shown_word(words[first + 1]) + " is not a whole number from 0 to " +
               std::to_string(max_joystick_buttons);
    }
    shape.axes = static_cast<int>(axes);
    shape.buttons = static_cast<int>(buttons);
    // A third word is taken as the gamepad mark by its presence alone; the next test then refuses
    // any other word. For a joystick line first is 1, so four words mean that the mark is there.
    shape.gamepad = words.size() == first + 3;
    if (shape.gamepad && words[first + 2] != "gamepad") {
        return "expected 'gamepad' or nothing after " + what + "'s AXES BUTTONS, found " + shown_word(words[first + 2]);
    }
    if (shape.gamepad && (axes < gamepad_axes || buttons < gamepad_buttons)) {
        return "a gamepad needs " + std::to_string(gamepad_axes) + " axes and " + std::to_string(gamepad_buttons) +
               " buttons or more, for SDL's standard mapping";
    }
    return std::nullopt;
}

std::optional<std::string> parse_joystick_line(const std::vector<std::string_view>& words, InputScript& script) {
    if (words.size() != 3 && words.size() != 4) {
        return "'joystick' needs AXES BUTTONS, or AXES BUTTONS gamepad";
    }
    // The shape is read into a local, so the script is changed only once the whole line has
    // passed. The line may stand anywhere among the events, as the device checks wait for finish.
    DeviceShape shape;
    if (auto reason = parse_shape(words, 1, "joystick", shape)) {
        return reason;
    }
    if (script.has_joystick) {
        return "a second 'joystick' line";
    }
    script.has_joystick = true;
    script.joystick_axes = shape.axes;
    script.joystick_buttons = shape.buttons;
    script.joystick_gamepad = shape.gamepad;
    return std::nullopt;
}

std::optional<std::string> parse_event_line(const std::vector<std::string_view>& words, InputEvent& event) {
    long long tick = 0;
    // The upper bound makes the cast to the 32-bit tick below lossless.
    if (!parse_whole_number(words[0], 1, UINT32_MAX, tick)) {
        return "expected a tick number from 1 or 'joystick', found " + shown_word(words[0]);
    }
    event.tick = static_cast<std::uint32_t>(tick);
    if (words.size() < 2) {
        return "tick " + std::to_string(tick) + " has no command";
    }
    std::optional<InputKind> kind = kind_of(words[1]);
    if (!kind) {
        return "unknown command " + shown_word(words[1]) +
               " (known: throttle, elevator, aileron, key, stick, axis, button, unplug, plug, restart, air, "
               "controls)";
    }
    event.kind = *kind;
    // Cannot wrap below zero, as a line of fewer than two words has already returned.
    const std::size_t arguments = words.size() - 2;
    switch (*kind) {
        case InputKind::throttle:
        case InputKind::elevator:
        case InputKind::aileron:
            if (arguments != 1) {
                return std::string("'") + command_word(*kind) + "' needs one value";
            }
            if (!parse_number(words[2], event.value)) {
                return std::string(command_word(*kind)) + " value " + shown_word(words[2]) + " is not a finite number";
            }
            return std::nullopt;
        case InputKind::key:
            if (arguments != 1) {
                return "'key' needs one text without blanks (write a space as \\s)";
            }
            return unescape_keys(words[2], event.keys);
        case InputKind::stick:
            if (arguments != 5) {
                return "'stick' needs X Y Z B1 B2";
            }
            // The argument count was checked to be 5, so the axes are words[2] to words[4] and the
            // buttons words[5] and words[6].
            for (int a = 0; a < stick_axis_count; ++a) {
                long long value = 0;
                if (!parse_whole_number(words[2 + a], INT16_MIN, INT16_MAX, value)) {
                    return "stick axis " + shown_word(words[2 + a]) + " is not a whole number from -32768 to 32767";
                }
                event.axis[a] = static_cast<std::int16_t>(value);
            }
            for (int b = 0; b < stick_button_count; ++b) {
                long long value = 0;
                if (!parse_whole_number(words[5 + b], 0, 1, value)) {
                    return "stick button " + shown_word(words[5 + b]) + " is not 1 (held) or 0 (released)";
                }
                event.button_held[b] = value == 1;
            }
            return std::nullopt;
        case InputKind::axis:
        case InputKind::button: {
            const bool axis = *kind == InputKind::axis;
            if (arguments != 2) {
                return axis ? "'axis' needs I V" : "'button' needs I 0|1";
            }
            long long index = 0;
            long long value = 0;
            // These bounds are the largest any device may have. Whether the device present at that
            // tick has this axis or button is known only after sorting, so finish checks it.
            const int count = axis ? max_joystick_axes : max_joystick_buttons;
            if (!parse_whole_number(words[2], 0, count - 1, index)) {
                return std::string(command_word(*kind)) + " number " + shown_word(words[2]) +
                       " is not a whole number from 0 to " + std::to_string(count - 1);
            }
            event.index = static_cast<int>(index);
            if (axis && !parse_whole_number(words[3], INT16_MIN, INT16_MAX, value)) {
                return "axis value " + shown_word(words[3]) + " is not a whole number from -32768 to 32767";
            }
            if (!axis && !parse_whole_number(words[3], 0, 1, value)) {
                return "button value " + shown_word(words[3]) + " is not 1 (held) or 0 (released)";
            }
            // value came from an axis or a button, so only the matching field takes it and the
            // other stays at rest: "button 3 1" gives position 0 and held true.
            event.position = static_cast<std::int16_t>(axis ? value : 0);
            event.held = !axis && value == 1;
            return std::nullopt;
        }
        case InputKind::unplug:
        case InputKind::restart:
            if (arguments != 0) {
                return std::string("'") + command_word(*kind) + "' takes no value";
            }
            return std::nullopt;
        case InputKind::air: return read_air_words(words, 2, event.air);
        case InputKind::controls:
            if (arguments != 1) {
                return "'controls' needs one file name without blanks";
            }
            event.file = words[2];
            return std::nullopt;
        case InputKind::plug:
            if (arguments != 0 && arguments != 2 && arguments != 3) {
                return "'plug' needs nothing (the latest device comes back), or AXES BUTTONS [gamepad] (a new one)";
            }
            // Without arguments the shape stays unset and new_device false, which finish takes as
            // a need for an earlier device.
            event.new_device = arguments != 0;
            return event.new_device ? parse_shape(words, 2, "plug", event.device) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::size_t event_bytes(const InputEvent& event) {
    // Counts the length of the texts on top of the fixed size, so that long key texts use up the
    // limit too, not just the number of events.
    return sizeof(InputEvent) + event.keys.size() + event.file.size();
}

// Keeps a reference to the script, which must therefore outlive the parser.
ScriptParser::ScriptParser(InputScript& script, std::size_t event_mib_limit)
    : script_(script), event_mib_limit_(event_mib_limit) {
    script_ = InputScript{};
}

std::optional<ScriptError> ScriptParser::take_line(std::string_view line) {
    // Tested before the increment, as overflowing a signed int is undefined behaviour.
    if (line_number_ == std::numeric_limits<int>::max()) {
        return ScriptError{line_number_, "too many lines (more than " + std::to_string(line_number_) + ")"};
    }
    ++line_number_;
    // The one byte beyond the limit is kept so that a line that is too long still measures as too
    // long after the cut.
    line = line.substr(0, max_script_line_bytes + 1);
    // Looks at the line with its comment still on, so a fault inside a comment refuses the line
    // too.
    std::optional<std::string> reason = line_fault(line, max_script_line_bytes);
    if (!reason) {
        // Cuts at the first '#' wherever it stands, even within key text. Without one, find gives
        // npos and substr keeps the whole line.
        reason = parse_line(line.substr(0, line.find('#')));
    }
    if (reason) {
        return ScriptError{line_number_, std::move(*reason)};
    }
    return std::nullopt;
}

std::optional<std::string> ScriptParser::parse_line(std::string_view line) {
    std::vector<std::string_view> words = split_words(line);
    if (words.empty()) {
        return std::nullopt;
    }
    if (words[0] == "joystick") {
        return parse_joystick_line(words, script_);
    }
    // The braces zero the fields that have no default of their own. finish reads new_device for
    // every kind of event, so it must be false wherever no plug line set it.
    InputEvent event{};
    // Kept with the event because sorting parts it from its place in the script, and errors found
    // in finish still have to name the line.
    event.line = line_number_;
    if (auto reason = parse_event_line(words, event)) {
        return reason;
    }
    const std::size_t bytes = event_bytes(event);
    const std::size_t byte_limit = event_mib_limit_ << 20;
    // held_bytes_ never exceeds the limit, so the subtraction cannot wrap. With a limit of 1 MiB
    // (1048576 bytes) and 1048000 held, 576 are left: an event of 576 bytes still fits and one of
    // 577 is refused.
    if (bytes > byte_limit - held_bytes_) {
        return "script too large (more than " + std::to_string(event_mib_limit_) + " MiB of events)";
    }
    held_bytes_ += bytes;
    script_.has_new_devices = script_.has_new_devices || event.new_device;
    script_.events.push_back(std::move(event));
    return std::nullopt;
}

std::optional<ScriptError> ScriptParser::finish() {
    std::stable_sort(script_.events.begin(), script_.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.tick < b.tick; });
    // The device each event meets, in the order the events are played.
    bool has_device = script_.has_joystick;
    // Follows the latest device through the walk. An unplug changes neither this nor has_device,
    // so a plain plug after it still finds the device it brings back.
    DeviceShape device{script_.joystick_axes, script_.joystick_buttons, script_.joystick_gamepad};
    // The walk goes by tick, so of several faults the one at the earliest tick is reported, which
    // need not be on the earliest line.
    for (const InputEvent& event : script_.events) {
        // Asks about the script as a whole, not about what came before: a controls line at tick 1
        // passes even if the first new device is plugged in at tick 50.
        if (event.kind == InputKind::controls && !script_.has_joystick && !script_.has_new_devices) {
            return ScriptError{event.line, "'controls' sets up the script's joystick, and the script has none: it "
                                           "needs a 'joystick AXES BUTTONS' line or a 'plug AXES BUTTONS'"};
        }
        if (event.new_device) {
            has_device = true;
            device = event.device;
            continue;
        }
        const bool needs_device = event.kind == InputKind::stick || event.kind == InputKind::axis ||
                                  event.kind == InputKind::button || event.kind == InputKind::plug ||
                                  event.kind == InputKind::unplug;
        if (needs_device && !has_device) {
            return ScriptError{event.line, "stick, axis, button, unplug and plug need a 'joystick AXES BUTTONS' line "
                                           "or a 'plug AXES BUTTONS' before them"};
        }
        const bool axis = event.kind == InputKind::axis;
        const int count = axis ? device.axes : device.buttons;
        // The kind is tested too because index is 0 for other events, which would fail against a
        // device without buttons. With 2 axes, "axis 1" passes and "axis 2" is refused.
        if ((axis || event.kind == InputKind::button) && event.index >= count) {
            const std::string word = command_word(event.kind);
            // Words the range by count: 0 gives "no axes", 1 gives "only axis 0" and 4 gives "only
            // axes 0 to 3".
            const std::string has = count == 0   ? std::string("no ") + (axis ? "axes" : "buttons")
                                    : count == 1 ? "only " + word + " 0"
                                                 : "only " + (axis ? std::string("axes") : std::string("buttons")) +
                                                       " 0 to " + std::to_string(count - 1);
            return ScriptError{event.line, "at tick " + std::to_string(event.tick) + " the device has " + has +
                                               ", so there is no " + word + " " + std::to_string(event.index)};
        }
    }
    return std::nullopt;
}

std::optional<ScriptError> parse_input_script(const std::string& text, InputScript& script) {
    ScriptParser parser(script);
    const std::string_view whole(text);
    std::size_t start = 0;
    while (start < whole.size()) {
        // A last line without a line end makes find return npos, which min turns into the end of
        // the text.
        const std::size_t end = std::min(whole.find('\n', start), whole.size());
        if (auto error = parser.take_line(whole.substr(start, end - start))) {
            return error;
        }
        // Steps over the line end. For "a\n" this makes start 2, the size of the text, so no empty
        // extra line is taken; an empty text goes straight to finish.
        start = end + 1;
    }
    return parser.finish();
}

}  // namespace avilo::tool
