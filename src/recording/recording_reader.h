#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording/flight_record.h"
#include "recording/text_lines.h"

namespace avilo {

inline constexpr std::size_t max_recording_line_bytes = max_text_line_bytes;
inline constexpr std::size_t max_recording_record_mib = 256;  // held by a recording's records in memory
// The comment and blank lines a recording may hold beyond one for each of its records, so that an
// endless stream of them after a format line is refused soon, as the records' bound refuses an
// endless stream of records.
inline constexpr std::size_t most_lines_without_words = 1024;

// A recording as read: its header and its records in the order of the file, the end last.
struct Recording {
    RecordingHeader header;
    std::vector<FlightRecord> records;

    // It stops without its end line: the program that wrote it stopped before it could write
    // one (a crash, a power cut). What it holds replays all the same.
    bool unfinished = false;
    // The line, from 1, that the file ends in the middle of and that was left out, or 0: a power
    // cut may end a file anywhere, and a line cut short could say something other than it did.
    int cut_line = 0;

    std::uint32_t ticks() const { return records.empty() ? 0 : records.back().tick; }
};

struct RecordingError {
    int line;            // from 1
    std::string reason;  // one line, printable ASCII
};

// The air of an air line, its keys and values from words[first] on, into air: a key the line
// leaves out keeps its default, and any finite number is taken, since a recording holds the air
// that was flown. Gives the reason when the words are no such line.
std::optional<std::string> read_air_words(const std::vector<std::string_view>& words, std::size_t first,
                                          AirSettings& air);

// Whether a file whose first line this is holds a recording: its first word is the format's.
// Any other first line starts an input script.
bool starts_recording(std::string_view first_line);

// Reads a recording one line at a time into the recording it is given, which it first empties.
// Any bytes are accepted as input; the first line that breaks the format gives the error, after
// which no more lines should be given. The format (docs/formats/recording.md): the format
// line with its version; the header, each of its lines once; then the records, ordered by their
// ticks, the joystick's calls numbered upwards within their tick, a checkpoint after tick 0 and
// every checkpoint_interval ticks, nothing of a tick before the checkpoint of an earlier one
// and nothing of a tick past the checkpoint due, so that no tick goes unchecked for longer than
// the interval and a replay flies no more ticks than the file has checkpoints for; last the end.
// A line longer than max_recording_line_bytes or holding a NUL byte is refused, and so is the
// line whose records would take more than record_mib_limit MiB, so the memory stays bounded.
class RecordingParser {
public:
    explicit RecordingParser(Recording& recording, std::size_t record_mib_limit = max_recording_record_mib);

    // One line without its line feed. The last line of a file that does not end with a line
    // feed is not whole: the file may have been cut in the middle of it, so it is left out
    // (Recording::cut_line) unless it is the end line, whose hash has all of its digits, or a
    // line after the end.
    std::optional<RecordingError> take_line(std::string_view line, bool whole = true);

    // After the last line. A recording that stops without its end line once it has the
    // checkpoint of tick 0 is unfinished, as a program that stopped before its end leaves it;
    // one that stops before it has nothing to replay and is refused.
    std::optional<RecordingError> finish();

private:
    enum class Part { format, header, records, after_end };

    std::optional<std::string> parse_line(std::string_view line);
    bool ends_recording(std::string_view line) const;
    std::string cut_note() const;
    std::optional<std::string> header_line(const std::vector<std::string_view>& words);
    std::optional<std::string> header_complete() const;
    std::optional<std::string> record_line(const std::vector<std::string_view>& words);
    std::optional<std::string> add(const FlightRecord& record);

    Recording& recording_;
    std::size_t record_limit_;        // records the recording may hold
    Part part_ = Part::format;
    unsigned header_seen_ = 0;        // a bit for each header line read
    std::uint32_t last_tick_ = 0;     // of the latest event, read or note
    std::uint32_t call_tick_ = 0;     // of the latest read or caps
    std::uint32_t last_call_ = 0;     // its number
    std::int64_t checkpoint_due_ = 0;  // the tick of the next checkpoint
    bool had_checkpoint_ = false;
    int line_number_ = 0;             // of the last line taken
    std::size_t lines_without_words_ = 0;  // comment and blank lines after the format line
};

// Reads a whole recording, a line at a time, as RecordingParser does.
std::optional<RecordingError> parse_recording(std::string_view text, Recording& recording);

}  // namespace avilo
