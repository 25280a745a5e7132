#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recording/flight_record.h"

namespace avilo {

// A text as one word of a recording: printable ASCII as it is, except the backslash (\\) and the
// comment sign #; a space as \s, Escape as \e, a line feed as \n, every other byte as \xHH. The
// empty text gives no word at all.
std::string escaped_text(std::string_view bytes);

// The bytes of such a word, or the reason it is not one.
std::optional<std::string> unescape_text(std::string_view word, std::string& bytes);

// The header of a recording, its format line first, each line ended by a line feed.
std::string recording_header_text(const RecordingHeader& header);

// Appends the line of one record, ended by a line feed: for the end also its comment of the
// final state. It allocates only as the text grows, so a writer thread can call it at leisure.
void append_record_text(std::string& out, const FlightRecord& record);

// For a copy of a recording: whether its text ends with its end line (and the end's comment).
// A recording that stopped short stops after a whole line without one.
bool ends_with_end_line(std::string_view text);

// Makes the text of a recording that stopped short a whole one: cut after its last checkpoint,
// which then is also its end, since the state after that tick is what the end holds when no
// event follows. Gives that tick, or nothing when the text holds no checkpoint and stays as it was.
std::optional<std::uint32_t> end_at_last_checkpoint(std::string& text);

// The record's command word (key, restart, throttle, read, checkpoint, ...).
std::string_view record_word(const FlightRecord& record);

}  // namespace avilo
