/*
 * Reads the text of a recording into a Recording, or gives the line and reason of a refusal.
 * RecordingParser takes a line at a time while part_ moves through format, header, records and
 * after_end: take_line checks the raw line, parse_line splits it, header_line or record_line reads
 * the words, and add stores a record under the size limit. The order of records is kept with
 * last_tick_, checkpoint_due_, call_tick_ and last_call_. finish must follow the last line, since
 * it decides whether a recording without an end line can be replayed.
 */
#include "recording/recording_reader.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>

#include "game/settings.h"
#include "recording/recording_text.h"
#include "recording/recording_words.h"
#include "recording/script_words.h"
#include "tasks/task_name.h"

namespace avilo {
namespace {

constexpr long long most_tick = most_recorded_ticks;

// Takes the full range of 32 bits, 0 to 4294967295; out keeps its value when the word is refused.
bool parse_unsigned(std::string_view word, std::uint32_t& out) {
    long long value = 0;
    if (!parse_whole_number(word, 0, std::numeric_limits<std::uint32_t>::max(), value)) {
        return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

std::string range_text(long long low, long long high) {
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// The header's lines: the plane's two, then one for each flight setting, then the air's, each a
// bit of RecordingParser::header_seen_ by its place here.
constexpr unsigned plane_line = 1;
constexpr unsigned plane_bytes_line = 2;
// The settings take the bits from 4 upwards: index 0 is 4, index 1 is 8, index 2 is 16. Their
// places follow flight_setting_keys, so a new key there needs no change here.
constexpr unsigned first_setting_line = 4;
constexpr std::size_t setting_count = std::size(flight_setting_keys);
// The bit after the last setting's: with 10 settings it is 4 << 10 = 4096, and the task's is 8192.
// The bits have to fit an unsigned, which at 32 bits leaves room for 28 settings.
constexpr unsigned air_line = first_setting_line << setting_count;
constexpr unsigned task_line = air_line << 1;

unsigned setting_line(std::size_t index) { return first_setting_line << index; }

// "wind_speed, wind_from, ...": every key of an air line.
std::string air_keys() {
    std::string keys;
    for (const AirSettingKey& key : air_setting_keys) {
        keys += (keys.empty() ? "" : ", ") + std::string(key.name);
    }
    return keys;
}

}  // namespace

// Serves the header's air line, where the keys start at word 1, and the air record, where they
// start at word 2 after the tick and the command. words must hold at least first words, since the
// subtraction below is unsigned. After a refusal air may be partly filled, and the callers give up
// the line.
std::optional<std::string> read_air_words(const std::vector<std::string_view>& words, std::size_t first,
                                          AirSettings& air) {
    // A key that the line leaves out keeps its default, so a line without keys gives the default
    // air.
    air = AirSettings{};
    // Being even in number also makes words[i + 1] below exist: a key with no value after it, as
    // in 'wind_speed 5 wind_from', leaves 3 words and is refused here.
    if ((words.size() - first) % 2 != 0) {
        return "'air' needs each key followed by its value (keys: " + air_keys() + ")";
    }
    unsigned seen = 0;
    for (std::size_t i = first; i < words.size(); i += 2) {
        // One past the last key stands for not found.
        std::size_t index = std::size(air_setting_keys);
        for (std::size_t k = 0; k < std::size(air_setting_keys); ++k) {
            if (words[i] == air_setting_keys[k].name) {
                index = k;
            }
        }
        if (index == std::size(air_setting_keys)) {
            return "unknown air key " + shown_word(words[i]) + " (known: " + air_keys() + ")";
        }
        const AirSettingKey& key = air_setting_keys[index];
        // One bit for each key, by its place in air_setting_keys, so that a later value cannot
        // quietly replace an earlier one.
        if ((seen & (1u << index)) != 0) {
            return "a second '" + std::string(key.name) + "' in the air line";
        }
        seen |= 1u << index;
        if (!read_air_value(key, words[i + 1], false, air)) {
            return std::string(key.name) + " value " + shown_word(words[i + 1]) + " is not " +
                   (key.form == AirForm::decimal ? "a finite decimal number" : "a whole number of 32 bits");
        }
    }
    return std::nullopt;
}

namespace {

// The value of a flight setting's header line, into its field.
std::optional<std::string> setting_line_values(const std::vector<std::string_view>& words, const SettingKey& key,
                                               FlightSettings& settings) {
    const std::string name = key.name;
    switch (key.form) {
        case SettingForm::text: {
            // The name alone is an empty text, so one word passes as well as two.
            if (words.size() > 2) {
                return "'" + name + "' needs one text without blanks (write a space as \\s)";
            }
            std::string text;
            if (words.size() == 2) {
                if (auto reason = unescape_text(words[1], text)) {
                    return name + ": " + *reason;
                }
            }
            // Measured after unescaping, so a space written as \s counts as one character. One
            // place of settings_text_size is kept free, and a NUL byte would end the text early
            // wherever it is read as a C string.
            if (text.size() >= static_cast<std::size_t>(settings_text_size) || text.find('\0') != std::string::npos) {
                return name + " is longer than " + std::to_string(settings_text_size - 1) +
                       " characters or holds a NUL byte";
            }
            settings.*key.text = text;
            return std::nullopt;
        }
        case SettingForm::flag:
            if (words.size() != 2 || (words[1] != "0" && words[1] != "1")) {
                return "'" + name + "' needs 0 or 1";
            }
            settings.*key.flag = words[1] == "1";
            return std::nullopt;
        case SettingForm::number: {
            long long value = 0;
            // The whole range of the field is taken, negative numbers too; what a setting does
            // with its number is not judged here.
            constexpr long long low = std::numeric_limits<std::int32_t>::min();
            constexpr long long high = std::numeric_limits<std::int32_t>::max();
            if (words.size() != 2 || !parse_whole_number(words[1], low, high, value)) {
                return "'" + name + "' needs " + range_text(low, high);
            }
            settings.*key.number = static_cast<std::int32_t>(value);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// "plane, plane-bytes, moves_per_frame, ...": every word a header line may begin with.
std::string header_words() {
    std::string words = std::string(plane_word) + ", " + std::string(plane_bytes_word);
    for (const SettingKey& key : flight_setting_keys) {
        words += std::string(", ") + key.name;
    }
    return words + ", " + std::string(air_word) + ", " + std::string(task_word);
}

// "key, restart, throttle, ...": every command word of a record line.
std::string command_words() {
    std::string words;
    for (const RecordWord& word : record_words) {
        words += (words.empty() ? "" : ", ") + std::string(word.word);
    }
    return words;
}

bool parse_hash(std::string_view word, std::uint64_t& hash) {
    // 64 bits are 16 hexadecimal digits, leading zeros included, so a shortened hash is refused
    // for its length alone.
    if (word.size() != 16) {
        return false;
    }
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, hash, 16);
    // from_chars stops at the first character that is no digit and still reports success, so the
    // end must be checked as well.
    return ec == std::errc{} && ptr == end;
}

// The values of a read or caps line after its call number.
std::optional<std::string> parse_device_result(const std::vector<std::string_view>& words, FlightRecord& record) {
    // Read and caps lines share one form: tick, command, call number, then either one word for a
    // call that got nothing or the full row of values.
    const bool read = record.kind == RecordKind::read;
    const std::string name(record_word(record));
    const std::string absent(read ? read_failed_word : no_caps_word);
    const std::size_t values = read ? 5 : 8;
    if (words.size() == 4 && words[3] == absent) {
        record.succeeded = false;
        return std::nullopt;
    }
    // The three words before the values make 8 words for a read and 11 for caps; a row with a
    // value too few or too many is refused whole.
    if (words.size() != 3 + values) {
        return "'" + name + "' needs its call number and '" + absent + "', or " +
               (read ? "X Y Z BUTTONS DEVICE" : "XMIN XMAX YMIN YMAX ZMIN ZMAX AXES DEVICE");
    }
    // Sized for the longer row; a read fills the first 5.
    std::uint32_t number[8] = {};
    for (std::size_t i = 0; i < values; ++i) {
        if (!parse_unsigned(words[3 + i], number[i])) {
            return name + " value " + shown_word(words[3 + i]) + " is not " +
                   range_text(0, std::numeric_limits<std::uint32_t>::max());
        }
    }
    record.succeeded = true;
    if (read) {
        // The values go in by position, so the order in the line, in the message above and in the
        // struct's fields has to stay the same.
        record.position = platform::JoystickPosition{number[0], number[1], number[2], number[3], number[4]};
    } else {
        record.caps = platform::JoystickCaps{number[0], number[1], number[2], number[3],
                                             number[4], number[5], number[6], number[7]};
    }
    return std::nullopt;
}

}  // namespace

// Looks at the first word alone. A recording of another version therefore passes here and gets the
// parser's message about its version, not the one for a file of another kind.
bool starts_recording(std::string_view first_line) {
    const std::vector<std::string_view> words = split_words(first_line.substr(0, first_line.find('#')));
    return !words.empty() && words.front() == recording_format_word;
}

// The limit is given in MiB and turned into a count of records: 64 MiB at 128 bytes a record would
// be 67108864 / 128 = 524288. The recording is emptied, so nothing of an earlier one stays in it.
RecordingParser::RecordingParser(Recording& recording, std::size_t record_mib_limit)
    : recording_(recording), record_limit_((record_mib_limit << 20) / sizeof(FlightRecord)) {
    recording_ = Recording{};
}

std::optional<RecordingError> RecordingParser::take_line(std::string_view line, bool whole) {
    // Tested before the count goes up, because adding 1 to the largest int would overflow.
    if (line_number_ == std::numeric_limits<int>::max()) {
        return RecordingError{line_number_, "too many lines (more than " + std::to_string(line_number_) + ")"};
    }
    ++line_number_;
    // One byte over the limit is kept so that line_fault can still tell a line that is too long
    // from one that just fits.
    line = line.substr(0, max_recording_line_bytes + 1);
    if (!whole && part_ != Part::after_end && !ends_recording(line)) {
        // What a cut line says cannot be trusted: "30 elevator -0.75" cut after its 7 is a whole
        // line of another value. So it is left out, whatever it holds.
        recording_.cut_line = line.empty() ? 0 : line_number_;
        // No error: finish decides whether what came before the cut is enough, and names the cut
        // line in its message.
        return std::nullopt;
    }
    // The line is checked with its comment still on, so the limit on length counts the comment
    // too; the comment is cut off just before the words are read.
    std::optional<std::string> reason = line_fault(line, max_recording_line_bytes);
    if (!reason) {
        reason = parse_line(line.substr(0, line.find('#')));
    }
    if (reason) {
        return RecordingError{line_number_, std::move(*reason)};
    }
    return std::nullopt;
}

// Lets an end line count although the file stops before its line break. The hash stands last and
// has a fixed length, so 16 characters show that nothing of it was cut; a hash broken off after 9
// would be left out like another cut line.
bool RecordingParser::ends_recording(std::string_view line) const {
    if (part_ != Part::records || line_fault(line, max_recording_line_bytes)) {
        return false;
    }
    const std::vector<std::string_view> words = split_words(line.substr(0, line.find('#')));
    // record_word takes a record, so one is made just to ask for the end's word.
    FlightRecord end;
    end.kind = RecordKind::end;
    return words.size() == 3 && words[1] == record_word(end) && words[2].size() == 16;
}

std::string RecordingParser::cut_note() const {
    return recording_.cut_line == 0 ? std::string()
                                     : " (the file ends in the middle of line " + std::to_string(recording_.cut_line) +
                                           ", which is left out)";
}

std::optional<RecordingError> RecordingParser::finish() {
    const int line = line_number_ > 0 ? line_number_ : 1;
    if (part_ == Part::format) {
        if (recording_.cut_line != 0) {
            return RecordingError{line, "the recording ends in the middle of its format line"};
        }
        return RecordingError{line, "the recording is empty: it has no format line"};
    }
    // The text stopped before its first record line, which is where the header is otherwise
    // judged. If the header is complete, the missing checkpoint is reported further down.
    if (part_ == Part::header) {
        if (auto reason = header_complete()) {
            return RecordingError{line, *reason + cut_note()};
        }
    }
    // The end line was read, and record_line has checked by then that the checkpoints before it
    // are there.
    if (part_ == Part::after_end) {
        return std::nullopt;
    }
    if (!had_checkpoint_) {
        return RecordingError{line, "the recording stops before the checkpoint of tick 0, the end of the start-up: "
                                    "it holds no flight to replay" + cut_note()};
    }
    // Without an end line, the recording is accepted from the checkpoint of tick 0 on and marked,
    // since its ticks can still be replayed and compared.
    recording_.unfinished = true;
    return std::nullopt;
}

std::optional<std::string> RecordingParser::parse_line(std::string_view line) {
    const std::vector<std::string_view> words = split_words(line);
    if (part_ == Part::format) {
        // The format line is the first line, comments and all.
        long long version = 0;
        if (words.empty() || words[0] != recording_format_word) {
            return "not a flight recording: its first line does not start with '" +
                   std::string(recording_format_word) + "'";
        }
        if (words.size() != 2 || !parse_whole_number(words[1], 0, std::numeric_limits<int>::max(), version)) {
            return "the format line needs the format's version, as in '" + std::string(recording_format_word) + " " +
                   std::to_string(recording_format_version) + "'";
        }
        // Tested apart from the number's form, so that a well-formed line of another version is
        // told as such and not as a broken line.
        if (version != recording_format_version) {
            return "a recording of format version " + std::to_string(version) + "; this program reads version " +
                   std::to_string(recording_format_version);
        }
        part_ = Part::header;
        return std::nullopt;
    }
    if (words.empty()) {
        // Comments and blank lines cost no memory, only the time to read them: beyond the records'
        // own count, and a few for the header's notes, they are not a recording's.
        if (++lines_without_words_ > recording_.records.size() + most_lines_without_words) {
            return "too many comment and blank lines: a recording holds at most " +
                   std::to_string(most_lines_without_words) + " more of them than records";
        }
        return std::nullopt;
    }
    // Lines without words have returned above, so comments and blank lines may still follow the
    // end.
    if (part_ == Part::after_end) {
        return "a line after the end line";
    }
    if (part_ == Part::header) {
        // Every header line starts with a word of letters; the first record line with its tick.
        const char first = words[0][0];
        if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) {
            return header_line(words);
        }
        // Header lines may come in any order, so what is missing shows when the first record line
        // arrives, and the error carries that line's number.
        if (auto reason = header_complete()) {
            return reason;
        }
        // There is no way back: a header word after this point is read as a tick and refused.
        part_ = Part::records;
    }
    return record_line(words);
}

std::optional<std::string> RecordingParser::header_line(const std::vector<std::string_view>& words) {
    unsigned line = 0;
    const SettingKey* key = nullptr;
    if (words[0] == plane_word) {
        line = plane_line;
    } else if (words[0] == plane_bytes_word) {
        line = plane_bytes_line;
    } else if (words[0] == air_word) {
        line = air_line;
    } else if (words[0] == task_word) {
        line = task_line;
    }
    // key is set for a flight setting alone, and that is what sends the line to
    // setting_line_values below.
    for (std::size_t i = 0; i < setting_count; ++i) {
        if (words[0] == flight_setting_keys[i].name) {
            key = &flight_setting_keys[i];
            line = setting_line(i);
        }
    }
    if (line == 0) {
        return "unknown header line " + shown_word(words[0]) + " (known: " + header_words() + ")";
    }
    // Since the order is free, a bit for each line is what finds a second one.
    if ((header_seen_ & line) != 0) {
        return "a second '" + std::string(words[0]) + "' line";
    }
    // Set before the values are read, which does no harm because a refusal ends the parsing in
    // both callers.
    header_seen_ |= line;
    RecordingHeader& header = recording_.header;
    if (key != nullptr) {
        return setting_line_values(words, *key, header.settings);
    }
    if (line == air_line) {
        return read_air_words(words, 1, header.settings.air);
    }
    if (line == task_line) {
        // Free flight is written with no line, and read as no task from one that names it.
        const std::optional<Task> task = words.size() == 2 ? task_from_name(words[1]) : std::nullopt;
        if (!task) {
            return (words.size() == 2 ? "unknown task " + shown_word(words[1]) : std::string("'task' needs one name")) +
                   " (tasks: " + task_names() + ")";
        }
        header.task = *task == Task::free ? std::string() : std::string(task_name(*task));
        return std::nullopt;
    }
    std::string text;
    switch (line) {
        case plane_line:
            if (words.size() == 2 && words[1] == plane_built_in_word) {
                // Clears the whole struct, from_file included, so that no bytes stay with the
                // built-in plane.
                header.plane = PlaneFileBytes{};
                return std::nullopt;
            }
            if ((words.size() != 2 && words.size() != 3) || words[1] != plane_file_word) {
                return "'plane' needs 'built-in', or 'file' and the file's name";
            }
            // Sets just this field, because the plane-bytes line may have come first and its bytes
            // must stay.
            header.plane.from_file = true;
            // The name may be left out, and plane_name then stays empty.
            if (words.size() == 3) {
                if (auto reason = unescape_text(words[2], header.plane_name)) {
                    return "plane file name: " + *reason;
                }
            }
            return std::nullopt;
        case plane_bytes_line: {
            long long size = 0;
            // The bytes may be left out when the count is 0, as in 'plane-bytes 0' for an empty
            // file.
            if (words.size() < 2 || words.size() > 3 ||
                !parse_whole_number(words[1], 0, static_cast<long long>(plane_file_bytes_kept), size)) {
                return "'plane-bytes' needs the count of bytes, " + range_text(0, plane_file_bytes_kept) +
                       ", and then the bytes";
            }
            if (words.size() == 3) {
                if (auto reason = unescape_text(words[2], text)) {
                    return "plane bytes: " + *reason;
                }
            }
            // The count is compared with the unescaped text: 'plane-bytes 3 a\sb' holds 'a', a
            // space and 'b'. As the count is at most plane_file_bytes_kept, the match also bounds
            // the copy below.
            if (text.size() != static_cast<std::size_t>(size)) {
                return "'plane-bytes' says " + std::to_string(size) + " bytes, and its text holds " +
                       std::to_string(text.size());
            }
            header.plane.size = text.size();
            std::memcpy(header.plane.bytes, text.data(), text.size());
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Gives the first thing missing, or nothing when the header is whole. The air and task lines are
// not asked for: without them the air keeps its defaults and the task stays empty, which is free
// flight.
std::optional<std::string> RecordingParser::header_complete() const {
    const auto missing = [](std::string_view word) { return "the header has no '" + std::string(word) + "' line"; };
    if ((header_seen_ & plane_line) == 0) {
        return missing(plane_word);
    }
    if (recording_.header.plane.from_file && (header_seen_ & plane_bytes_line) == 0) {
        return missing(plane_bytes_word);
    }
    for (std::size_t i = 0; i < setting_count; ++i) {
        if ((header_seen_ & setting_line(i)) == 0) {
            return missing(flight_setting_keys[i].name);
        }
    }
    // Judged here and not in header_line, where the plane line may not have been read yet.
    if (!recording_.header.plane.from_file && (header_seen_ & plane_bytes_line) != 0) {
        return "the built-in trainer has no plane bytes";
    }
    return std::nullopt;
}

std::optional<std::string> RecordingParser::record_line(const std::vector<std::string_view>& words) {
    long long tick = 0;
    if (!parse_whole_number(words[0], 0, most_tick, tick)) {
        return "tick " + shown_word(words[0]) + " is not " + range_text(0, most_tick);
    }
    if (words.size() < 2) {
        return "tick " + std::to_string(tick) + " has no command";
    }
    // The header is complete by the time a record line is read, so this number is known. The more
    // steps a tick flies, the earlier the last tick that a recording may have.
    const std::int32_t moves = recording_.header.settings.moves_per_frame;
    if (tick > most_ticks_at(moves)) {
        return "tick " + std::to_string(tick) + " at moves_per_frame " + std::to_string(moves) + " is past the " +
               std::to_string(most_recorded_steps) + " flight steps a recording may fly (ticks times moves_per_frame)";
    }
    const RecordWord* word = nullptr;
    for (const RecordWord& candidate : record_words) {
        if (words[1] == candidate.word) {
            word = &candidate;
        }
    }
    if (word == nullptr) {
        return "unknown command " + shown_word(words[1]) + " (known: " + command_words() + ")";
    }
    FlightRecord record;
    record.kind = word->kind;
    // Several words share RecordKind::control, so the word also says which control is meant.
    record.control = word->control;
    record.tick = static_cast<std::uint32_t>(tick);
    const std::size_t arguments = words.size() - 2;
    const std::string name(word->word);

    // Checkpoints and ends are settled in this first switch, because they follow rules of order of
    // their own; the other kinds go on below.
    switch (record.kind) {
        case RecordKind::checkpoint:
        case RecordKind::end: {
            if (arguments != 1 || !parse_hash(words[2], record.hash)) {
                return "'" + name + "' needs the state's hash, 16 hexadecimal digits";
            }
            if (!had_checkpoint_ && tick != 0 && record.kind == RecordKind::checkpoint) {
                return "the first checkpoint is that of tick 0, after the start-up";
            }
            // An event after the last whole tick carries the next number, so an end may follow it:
            // '31 key a' and then an end of tick 30 pass, while a checkpoint of tick 30 there does
            // not.
            if (last_tick_ > tick + (record.kind == RecordKind::end ? 1 : 0)) {
                return "the " + name + " of tick " + std::to_string(tick) + " comes after events of tick " +
                       std::to_string(last_tick_);
            }
            // Checkpoints must come at exact steps with none left out, since checkpoint_due_ is
            // the bound for the records between them.
            if (record.kind == RecordKind::checkpoint && tick != checkpoint_due_) {
                return "a checkpoint of tick " + std::to_string(tick) + " where that of tick " +
                       std::to_string(checkpoint_due_) + " is due";
            }
            // With an interval of 100 and the last checkpoint at 200, 300 is due: an end of tick
            // 299 passes, and one of tick 300 needs its checkpoint first.
            if (record.kind == RecordKind::end && (!had_checkpoint_ || tick >= checkpoint_due_)) {
                return "the checkpoint of tick " + std::to_string(checkpoint_due_) + " is missing before the end";
            }
            // The test above has made sure of a checkpoint, so checkpoint_due_ is at least one
            // interval and the subtraction does not go below 0.
            if (record.kind == RecordKind::end && tick < checkpoint_due_ - checkpoint_interval) {
                return "the end of tick " + std::to_string(tick) + " comes after the checkpoint of tick " +
                       std::to_string(checkpoint_due_ - checkpoint_interval);
            }
            if (record.kind == RecordKind::checkpoint) {
                had_checkpoint_ = true;
                checkpoint_due_ += checkpoint_interval;
            } else {
                // From here parse_line refuses a line that has words.
                part_ = Part::after_end;
            }
            return add(record);
        }
        default: break;
    }

    // An event, a read or a note: in the order of the ticks, after the checkpoint of the tick before.
    if (tick < last_tick_) {
        return "tick " + std::to_string(tick) + " comes after tick " + std::to_string(last_tick_) +
               ": the records are out of order";
    }
    // A checkpoint closes its tick. With an interval of 100 and 200 due, the records that may come
    // now are those of ticks 101 to 200.
    if (had_checkpoint_ && tick <= checkpoint_due_ - checkpoint_interval) {
        return "tick " + std::to_string(tick) + " comes after the checkpoint of tick " +
               std::to_string(checkpoint_due_ - checkpoint_interval);
    }
    if (!had_checkpoint_ && tick != 0) {
        return "tick " + std::to_string(tick) + " comes before the checkpoint of tick 0, after the start-up";
    }
    // The events of tick T come before its checkpoint, so the checkpoint due bounds them.
    if (had_checkpoint_ && tick > checkpoint_due_) {
        return "the checkpoint of tick " + std::to_string(checkpoint_due_) + " is missing before tick " +
               std::to_string(tick) + " (a recording has one every " + std::to_string(checkpoint_interval) +
               " ticks)";
    }
    // The records that come from the joystick layer. The start-up makes such calls while it
    // calibrates, but the commands cannot run before it is over.
    const bool device = record.kind == RecordKind::read || record.kind == RecordKind::caps ||
                        record.kind == RecordKind::plug || record.kind == RecordKind::unplug;
    if (tick == 0 && !device) {
        return "tick 0 is the start-up: it holds only read, caps, plug and unplug lines";
    }
    // Checkpoints and ends leave this alone, so it is the tick of the latest event, read or note.
    last_tick_ = static_cast<std::uint32_t>(tick);

    switch (record.kind) {
        case RecordKind::key: {
            std::string keys;
            if (arguments != 1) {
                return "'key' needs one text without blanks (write a space as \\s)";
            }
            if (auto reason = unescape_text(words[2], keys)) {
                return "key text: " + *reason;
            }
            // One line may hold several characters and becomes a record for each: '5 key ab' gives
            // 'a' and 'b', both at tick 5. A text that unescapes to nothing adds no record.
            for (const char c : keys) {
                record.character = static_cast<std::uint8_t>(c);
                if (auto reason = add(record)) {
                    return reason;
                }
            }
            return std::nullopt;
        }
        case RecordKind::control: {
            if (arguments != 1) {
                return "'" + name + "' needs one value";
            }
            const char* end = words[2].data() + words[2].size();
            // from_chars reads the same in any locale, with a point for the decimals. The test of
            // ptr refuses '0.5x', of which it would take just the 0.5.
            auto [ptr, ec] = std::from_chars(words[2].data(), end, record.value, std::chars_format::general);
            if (ec != std::errc{} || ptr != end) {
                return name + " value " + shown_word(words[2]) + " is not a number";
            }
            return add(record);
        }
        case RecordKind::air:
            if (auto reason = read_air_words(words, 2, record.air)) {
                return reason;
            }
            return add(record);
        case RecordKind::read:
        case RecordKind::caps: {
            long long call = 0;
            // Calls count from 1, as the recorder raises its count before it stamps a call.
            if (arguments < 1 || !parse_whole_number(words[2], 1, most_tick, call)) {
                return "'" + name + "' needs the number of the joystick's call within its tick, " +
                       range_text(1, most_tick);
            }
            record.call = static_cast<std::uint32_t>(call);
            // Call numbers must rise within a tick, and gaps are normal because a read that
            // changed nothing has no line: after call 1 of tick 7, call 4 passes and a second call
            // 4 is refused. A new tick starts afresh, and read and caps lines share the count.
            if (tick == call_tick_ && record.call <= last_call_) {
                return "call " + std::to_string(call) + " of tick " + std::to_string(tick) + " comes after call " +
                       std::to_string(last_call_);
            }
            if (auto reason = parse_device_result(words, record)) {
                return reason;
            }
            call_tick_ = record.tick;
            last_call_ = record.call;
            return add(record);
        }
        // The kinds left are bare words such as a restart or a plug note, so a value after one of
        // them is a mistake in the line.
        default:
            if (arguments != 0) {
                return "'" + name + "' takes no value";
            }
            return add(record);
    }
}

// The limit is tested for each record and not for each line, because one key line can add many.
std::optional<std::string> RecordingParser::add(const FlightRecord& record) {
    if (recording_.records.size() >= record_limit_) {
        return "recording too large (more than " + std::to_string(record_limit_) + " records)";
    }
    recording_.records.push_back(record);
    return std::nullopt;
}

// The same parser over a text in memory. An empty text skips the loop, and finish reports it.
std::optional<RecordingError> parse_recording(std::string_view text, Recording& recording) {
    RecordingParser parser(recording);
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a line break ends at text.size() and is passed as not whole: of
        // 'a\nb', 'a' is whole and 'b' is cut. A text that ends with a line break gives no empty
        // line after it.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (auto error = parser.take_line(text.substr(start, end - start), end < text.size())) {
            return error;
        }
        start = end + 1;
    }
    return parser.finish();
}

}  // namespace avilo
