/*
 * Turns a recording's header and records into its text, and works on the tail of such a text
 * without parsing the whole. The writing functions append to a string and pass free text through
 * escaped_text, which makes it a single word that unescape_text turns back into bytes. The tail
 * functions step backwards line by line: one tells whether the last line that holds words is the
 * end line, the other makes an end line from the last checkpoint. Both recognise lines through
 * record_word, the function the writer uses, and count on its fixed form: one blank between words
 * and a hash of 16 digits.
 */
#include "recording/recording_text.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "game/settings.h"
#include "recording/recording_words.h"

namespace avilo {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// Takes both cases, though escaped_text writes lower case; -1 lets a caller test for a wrong digit
// by its sign.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Appends printf's text for the format, which must fit in 160 bytes.
template <typename... Values>
void append_formatted(std::string& out, const char* format, Values... values) {
    char text[160];
    // snprintf returns the length the whole text would have had, even when it was cut, so the
    // append below is held to the 159 characters that fit before the NUL. A negative result is a
    // failure and appends nothing.
    const int length = std::snprintf(text, sizeof text, format, values...);
    if (length > 0) {
        out.append(text, static_cast<std::size_t>(length < static_cast<int>(sizeof text) ? length : sizeof text - 1));
    }
}

// The key goes out as it is and may hold a blank; the text is escaped into one word. An empty text
// leaves the key alone on its line, with no blank after it.
void append_word(std::string& out, std::string_view key, const std::string& text) {
    out += key;
    if (!text.empty()) {
        out += ' ';
        out += escaped_text(text);
    }
    out += '\n';
}

void append_vector(std::string& out, const Vector3& v) {
    // Nine significant digits bring a float back exactly, as the 17 used elsewhere do for a
    // double.
    append_formatted(out, " %.9g %.9g %.9g", static_cast<double>(v.x), static_cast<double>(v.y),
                     static_cast<double>(v.z));
}

// Each air setting's key and value, in the order of air_setting_keys, each value as the shortest
// decimal that reads back to it.
void append_air(std::string& out, const AirSettings& air) {
    for (const AirSettingKey& key : air_setting_keys) {
        out += ' ';
        out += key.name;
        out += ' ';
        out += air_value_text(key, air);
    }
}

// Written as a comment line, so line_words gives no words for it and a search from the end of the
// text passes over it to the end line above.
void append_final_state(std::string& out, const FinalState& s) {
    out += "# final state: position";
    append_vector(out, s.position);
    out += ", velocity";
    append_vector(out, s.velocity);
    append_formatted(out, ", speed %.17g, elevator %.17g, aileron %.17g, throttle %.17g", s.speed, s.elevator,
                     s.aileron, s.throttle);
    append_formatted(out, ", view_scale %.17g, airborne %d, crashed %d", s.view_scale, static_cast<int>(s.airborne),
                     static_cast<int>(s.crashed));
    out += ", \"";
    // strnlen stops at the array's size, so a text that fills it without a NUL is not read past
    // its end.
    out.append(s.speed_text, strnlen(s.speed_text, instrument_text_size));
    out += "\", \"";
    out.append(s.altitude_text, strnlen(s.altitude_text, instrument_text_size));
    out += "\"\n";
}

}  // namespace

// The result is printable ASCII without a blank or '#', so it stays one word and cannot start a
// comment: "a b#" becomes "a\sb\x23". Empty bytes give an empty result, for which the callers here
// write no word.
std::string escaped_text(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7f is negative and would index outside hex_digits;
        // as unsigned, 0xe9 gives digits 14 and 9, "\xe9".
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == ' ') {
            out += "\\s";
        } else if (byte == 27) {
            out += "\\e";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte > 0x20 && byte < 0x7f && c != '#') {
            out += c;
        } else {
            out += "\\x";
            out += hex_digits[byte >> 4];
            out += hex_digits[byte & 15];
        }
    }
    return out;
}

// Gives nothing on success, or the reason, with bytes then holding what was decoded before the
// fault. Characters that escaped_text would have escaped are also taken as they stand. The word
// must not be a view of bytes, which is emptied first.
std::optional<std::string> unescape_text(std::string_view word, std::string& bytes) {
    bytes.clear();
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '\\') {
            bytes += word[i];
            continue;
        }
        if (++i == word.size()) {
            return "a lone backslash ends the text (write a backslash as \\\\)";
        }
        switch (word[i]) {
            case '\\': bytes += '\\'; break;
            case 's': bytes += ' '; break;
            case 'e': bytes += '\x1b'; break;
            case 'n': bytes += '\n'; break;
            case 'x': {
                // The index is checked before each digit is looked at, so a word that ends in
                // "\x4" gets -1 for the low digit and is refused.
                const int high = i + 1 < word.size() ? hex_value(word[i + 1]) : -1;
                const int low = i + 2 < word.size() ? hex_value(word[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    return "\\x needs two hexadecimal digits";
                }
                bytes += static_cast<char>(high * 16 + low);
                // Leaves i on the second digit; the loop's own step moves past it.
                i += 2;
                break;
            }
            default: return "unknown escape in the text (use \\s, \\e, \\n, \\xHH or \\\\)";
        }
    }
    return std::nullopt;
}

std::string recording_header_text(const RecordingHeader& header) {
    std::string out;
    append_formatted(out, "%.*s %d\n", static_cast<int>(recording_format_word.size()), recording_format_word.data(),
                     recording_format_version);
    out += "# A flight of AviloWin from its start-up: the plane and the settings it flew with, then each\n"
           "# event before the tick it came before, each read of the joystick whose result changed, and\n"
           "# the hash of the whole state after every 100th tick and at the end. avilo check replays it.\n";
    // Joined into the key because append_word would escape a blank within the text.
    const std::string plane = std::string(plane_word) + ' ';
    if (header.plane.from_file) {
        append_word(out, plane + std::string(plane_file_word), header.plane_name);
        out += plane_bytes_word;
        // The count is of the raw bytes, so "a b" is written as 3 and then "a\sb". The escaped
        // bytes are appended directly, since append_formatted would cut them at 159 characters.
        append_formatted(out, " %zu", header.plane.size);
        const std::string bytes = escaped_text(std::string_view(header.plane.bytes, header.plane.size));
        if (!bytes.empty()) {
            out += ' ';
            out += bytes;
        }
        out += '\n';
    } else {
        append_word(out, plane + std::string(plane_built_in_word), "");
    }
    const FlightSettings& s = header.settings;
    for (const SettingKey& key : flight_setting_keys) {
        // The form says which of the key's member pointers to follow; the lines come in the
        // table's order.
        switch (key.form) {
            case SettingForm::number: append_formatted(out, "%s %d\n", key.name, static_cast<int>(s.*key.number)); break;
            case SettingForm::text: append_word(out, key.name, s.*key.text); break;
            case SettingForm::flag: append_formatted(out, "%s %d\n", key.name, s.*key.flag ? 1 : 0); break;
        }
    }
    // Still air at its defaults has no line, so a recording without air is what it always was.
    if (s.air != AirSettings{}) {
        out += air_word;
        append_air(out, s.air);
        out += '\n';
    }
    // Free flight has no line, so its recording is what it always was.
    if (!header.task.empty()) {
        append_word(out, std::string(task_word), header.task);
    }
    return out;
}

std::string_view record_word(const FlightRecord& record) {
    for (const RecordWord& word : record_words) {
        // Controls share one kind and are told apart by their control; for other kinds that field
        // is ignored, so a record with just its kind set is enough to look up a word.
        if (word.kind == record.kind && (record.kind != RecordKind::control || word.control == record.control)) {
            return word.word;
        }
    }
    return {};
}

void append_record_text(std::string& out, const FlightRecord& r) {
    append_formatted(out, "%" PRIu32 " ", r.tick);
    out += record_word(r);
    switch (r.kind) {
        case RecordKind::key: {
            const char character = static_cast<char>(r.character);
            out += ' ';
            out += escaped_text(std::string_view(&character, 1));
            break;
        }
        case RecordKind::control: append_formatted(out, " %.17g", r.value); break;
        case RecordKind::air: append_air(out, r.air); break;
        case RecordKind::read:
            // A failed call keeps its number and has one word in place of the values.
            if (!r.succeeded) {
                append_formatted(out, " %" PRIu32 " ", r.call);
                out += read_failed_word;
            } else {
                const platform::JoystickPosition& p = r.position;
                append_formatted(out, " %" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu32, r.call,
                                 p.x, p.y, p.z, p.buttons, p.device);
            }
            break;
        case RecordKind::caps:
            if (!r.succeeded) {
                append_formatted(out, " %" PRIu32 " ", r.call);
                out += no_caps_word;
            } else {
                const platform::JoystickCaps& c = r.caps;
                append_formatted(out, " %" PRIu32, r.call);
                for (std::uint32_t value : {c.x_min, c.x_max, c.y_min, c.y_max, c.z_min, c.z_max, c.num_axes, c.device}) {
                    append_formatted(out, " %" PRIu32, value);
                }
            }
            break;
        case RecordKind::checkpoint:
        // Padded to 16 lower-case digits, so 255 ends in "ff" after 14 zeros;
        // end_at_last_checkpoint takes a hash in no other form.
        case RecordKind::end: append_formatted(out, " %016" PRIx64, r.hash); break;
        case RecordKind::restart:
        case RecordKind::auto_zoom:
        case RecordKind::joystick_setup:
        case RecordKind::plug:
        case RecordKind::unplug: break;
    }
    out += '\n';
    if (r.kind == RecordKind::end) {
        append_final_state(out, r.final_state);
    }
}

namespace {

// The words of a record's line as the writer writes them, one blank apart; none for a comment.
std::vector<std::string_view> line_words(std::string_view line) {
    std::vector<std::string_view> words;
    if (line.empty() || line.front() == '#') {
        return words;
    }
    // Runs while start equals the size too, so a trailing blank gives an empty last word, and two
    // blanks in a row give an empty word between them. Without a further blank, start becomes size
    // + 1 and the loop ends.
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t blank = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

// The line that ends just before end (a line feed or the text's end), and where it starts.
std::string_view line_before(std::string_view text, std::size_t end, std::size_t& start) {
    // Searching from end - 1 passes over the line feed at end itself; end 0 is kept apart because
    // the subtraction would wrap. In "ab\ncd" with end 5 the line feed is at 2, so the line starts
    // at 3.
    start = end == 0 ? 0 : text.rfind('\n', end - 1);
    start = start == std::string_view::npos || end == 0 ? 0 : start + 1;
    return text.substr(start, end - start);
}

bool all_of(std::string_view word, bool (*digit)(char)) {
    // std::all_of is true for an empty range, hence the separate test.
    return !word.empty() && std::all_of(word.begin(), word.end(), digit);
}

}  // namespace

// The last line that is neither empty nor a comment decides. Its second word is compared, but its
// tick and hash are not checked.
bool ends_with_end_line(std::string_view text) {
    std::size_t end = !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size();
    while (end > 0) {
        std::size_t start = 0;
        const std::vector<std::string_view> words = line_words(line_before(text, end, start));
        if (!words.empty()) {
            return words.size() >= 2 && words[1] == record_word(FlightRecord{RecordKind::end});
        }
        // The line feed before this line is where the previous line ends.
        end = start == 0 ? 0 : start - 1;
    }
    return false;
}

// Cuts the text after its last well-formed checkpoint and adds an end line with the same tick and
// hash, then gives that tick. Without such a checkpoint the text is left as it was. A checkpoint
// on a last line without a line feed counts too, since its 16 digits show that the hash is whole.
std::optional<std::uint32_t> end_at_last_checkpoint(std::string& text) {
    const auto decimal = [](char c) { return c >= '0' && c <= '9'; };
    const auto hexadecimal = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    std::size_t end = text.size();
    while (end > 0) {
        if (text[end - 1] == '\n') {
            --end;
        }
        std::size_t start = 0;
        const std::vector<std::string_view> words = line_words(line_before(text, end, start));
        std::uint32_t tick = 0;
        // The count of words comes first, as it guards the indexing after it; from_chars comes
        // last and refuses a tick too large for 32 bits, such as 4294967296.
        if (words.size() == 3 && all_of(words[0], decimal) && words[1] == record_word(FlightRecord{RecordKind::checkpoint}) &&
            words[2].size() == 16 && all_of(words[2], hexadecimal) &&
            std::from_chars(words[0].data(), words[0].data() + words[0].size(), tick).ec == std::errc{}) {
            // Built before the text is changed, because the words are views into it and appending
            // may move its storage.
            std::string ending(words[0]);
            ending += ' ';
            ending += record_word(FlightRecord{RecordKind::end});
            ending += ' ';
            ending += words[2];
            ending += '\n';
            // Drops the checkpoint's own line feed with what follows it; the next line puts one
            // back, whether or not there was one.
            text.resize(end);
            text += '\n';
            text += ending;
            return tick;
        }
        end = start;
    }
    return std::nullopt;
}

}  // namespace avilo
