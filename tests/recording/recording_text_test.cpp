/*
 * Checks the text form of a recording in both directions: records and a header are built in
 * memory, turned into text with recording_header_text and append_record_text, and given back to
 * parse_recording or, line by line, to a RecordingParser. The header text always comes first and
 * the records are appended in order. Comparing the text written from the parsed recording with the
 * first text covers the fields of every record kind at once. The later tests cover the air line,
 * the bound on the number of records, and the repair of a recording that stopped early.
 */
#include "recording/recording_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "recording/recording_reader.h"

namespace avilo {
namespace {

TEST(RecordingTextTest, EveryByteIsWrittenAsOneWordAndReadBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        // The string also holds byte 0, so the escaping has to go by the length and cannot stop at
        // a NUL.
        all += static_cast<char>(b);
    }
    const std::string word = escaped_text(all);
    EXPECT_EQ(word.find_first_of(" \t\r\n\v\f#"), std::string::npos) << "no blank and no comment sign";
    std::string back;
    EXPECT_FALSE(unescape_text(word, back).has_value());
    EXPECT_EQ(back, all);
    // Space, backslash, escape and line feed have short forms (\s, \\, \e, \n); the number sign
    // and byte 0x7f go out as \x and two hex digits.
    EXPECT_EQ(escaped_text("a b\\#\x1b\n\x7f"), "a\\sb\\\\\\x23\\e\\n\\x7f");
    EXPECT_EQ(escaped_text(""), "");
}

// A recording with a record of every kind and the values at their ends, written and read again.
TEST(RecordingTextTest, ARecordingReadsBackAsItWasWritten) {
    RecordingHeader header;
    header.plane_name = "my plane.pla";
    header.plane.from_file = true;
    for (int b = 0; b < 256; ++b) {
        // The bytes run downwards, so the NUL comes last, at index 255; a reader that took the
        // plane as a C string would lose it.
        header.plane.bytes[header.plane.size++] = static_cast<char>(255 - b);
    }
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal. The weather text holds blanks and a number sign, which must not split the value or
    // start a comment.
    header.settings = FlightSettings{-5, 0, 2147483647, -2147483647 - 1, "clear # sky", true};
    // Decimals that only their every digit gives back: the shortest text is enough, and exact.
    header.settings.air = AirSettings{0.30000000000000004, -0.0, 4.9e-324, 1.0 / 3.0, 16, 1e300, 2.5, -2147483647 - 1};
    std::vector<FlightRecord> records;
    // Kind and tick are set first, then fill sets just the fields that the kind needs; the others
    // keep their defaults.
    const auto add = [&](RecordKind kind, std::uint32_t tick, auto&& fill) {
        FlightRecord record;
        record.kind = kind;
        record.tick = tick;
        fill(record);
        records.push_back(record);
    };
    const auto nothing = [](FlightRecord&) {};
    const std::uint32_t most = std::numeric_limits<std::uint32_t>::max();
    add(RecordKind::read, 0, [](FlightRecord& r) { r.call = 1; });
    add(RecordKind::caps, 0, [](FlightRecord& r) { r.call = 2; });
    // All 64 bits set; the checkpoint at tick 100 has a leading zero digit instead, which must
    // survive as well.
    add(RecordKind::checkpoint, 0, [](FlightRecord& r) { r.hash = 0xffffffffffffffffu; });
    add(RecordKind::key, 1, [](FlightRecord& r) { r.character = 0; });
    add(RecordKind::key, 1, [](FlightRecord& r) { r.character = ' '; });
    add(RecordKind::restart, 1, nothing);
    add(RecordKind::control, 1, [](FlightRecord& r) {
        r.control = ControlKind::elevator;
        r.value = -0.30000000000000004;
    });
    add(RecordKind::control, 1, [](FlightRecord& r) {
        r.control = ControlKind::aileron;
        r.value = 4.9e-324;
    });
    add(RecordKind::air, 1, [](FlightRecord& r) { r.air = AirSettings{5, 270, 2, 0.5, 3, 1.25, 40, 7}; });
    // A change back to the default air still needs its record, unlike the header, which leaves
    // default air out.
    add(RecordKind::air, 1, [](FlightRecord& r) { r.air = AirSettings{}; });
    add(RecordKind::plug, 1, nothing);
    add(RecordKind::read, 1, [&](FlightRecord& r) {
        r.call = 2147483647;
        r.succeeded = true;
        r.position = platform::JoystickPosition{most, 0, 1, most, most};
    });
    // Ticks may jump, here from 1 to 99, and several records may share one tick.
    add(RecordKind::unplug, 99, nothing);
    add(RecordKind::caps, 99, [&](FlightRecord& r) {
        r.call = 1;
        r.succeeded = true;
        r.caps = platform::JoystickCaps{0, most, 1, 2, 3, 4, 5, most};
    });
    add(RecordKind::checkpoint, 100, [](FlightRecord& r) { r.hash = 0x0123456789abcdefu; });
    add(RecordKind::key, 101, [](FlightRecord& r) { r.character = 0xff; });
    // The key before it belongs to tick 101, which was never completed, so the end may carry a
    // lower tick than the record it follows, and ticks() below gives 100.
    add(RecordKind::end, 100, [](FlightRecord& r) { r.hash = 1; });

    std::string text = recording_header_text(header);
    for (const FlightRecord& record : records) {
        append_record_text(text, record);
    }
    Recording read;
    const auto error = parse_recording(text, read);
    ASSERT_FALSE(error.has_value()) << error->line << ": " << error->reason << "\n" << text;
    EXPECT_EQ(read.header.plane_name, header.plane_name);
    // Both strings are built with their sizes so that the NUL among the bytes is compared too.
    EXPECT_EQ(std::string(read.header.plane.bytes, read.header.plane.size),
              std::string(header.plane.bytes, header.plane.size));
    EXPECT_EQ(read.header.settings, header.settings);
    // The comparison above cannot see a lost sign, since -0.0 == 0.0.
    EXPECT_TRUE(std::signbit(read.header.settings.air.wind_from)) << "minus zero stays minus";
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(read.records[i].air, records[i].air) << i;
    }
    std::string again = recording_header_text(read.header);
    for (const FlightRecord& record : read.records) {
        append_record_text(again, record);
    }
    EXPECT_EQ(again, text);
    EXPECT_EQ(read.ticks(), 100u);
}

// The air has a header line only when it is not at its defaults, so that a recording in still air
// is what it always was; the line and the record of a change name each key beside its value.
TEST(RecordingTextTest, TheAirIsWrittenAsOneLineOfItsKeysAndValues) {
    const std::string still_header = recording_header_text(RecordingHeader{});
    EXPECT_EQ(still_header.find("air"), std::string::npos) << still_header;
    // Begins with a blank and ends with a line feed, so the same words complete both the header's
    // line and the record's line.
    const std::string words = " wind_speed 5 wind_from 270 gusts 2.5 turbulence 0.1 thermals 3 thermal_strength 1.5 "
                              "thermal_size 40 air_seed -7\n";
    RecordingHeader windy;
    windy.settings.air = AirSettings{5, 270, 2.5, 0.1, 3, 1.5, 40, -7};
    // The air line comes last in the header, after everything a header in still air holds.
    EXPECT_EQ(recording_header_text(windy), still_header + "air" + words);
    FlightRecord change{RecordKind::air, 12};
    change.air = windy.settings.air;
    std::string line;
    append_record_text(line, change);
    EXPECT_EQ(line, "12 air" + words);
}

// A source that never ends is refused at the first line whose record breaks the bound.
TEST(RecordingTextTest, RecordsBeyondTheirBoundAreRefusedAtTheirLine) {
    Recording recording;
    RecordingParser parser(recording, 1);
    // The parser's bound of 1 counts as 2^20 bytes, divided by the size of one record: at 128
    // bytes each, for example, 8192 records would fit.
    const std::size_t most = (std::size_t{1} << 20) / sizeof(FlightRecord);
    std::string text = recording_header_text(RecordingHeader{}) + "0 checkpoint 0000000000000000\n";
    int line = 0;
    std::optional<RecordingError> error;
    // The text must end with a line feed: without one, find gives npos, and npos + 1 is 0, which
    // would start the loop over.
    for (std::size_t start = 0; start < text.size() && !error; start = text.find('\n', start) + 1) {
        ++line;
        error = parser.take_line(std::string_view(text).substr(start, text.find('\n', start) - start));
    }
    ASSERT_FALSE(error.has_value()) << error->reason;
    // The line limit ends the test even if the parser never refuses.
    while (!error && line < 100000000) {
        ++line;
        error = parser.take_line("1 key s");
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->reason, "recording too large (more than " + std::to_string(most) + " records)");
    // The checkpoint counts towards the bound, so most - 1 keys are taken and the next is refused
    // without being stored.
    EXPECT_EQ(recording.records.size(), most);
    EXPECT_EQ(error->line, line);
}

// A recording that stopped short, cut after each of its lines in turn, is made whole by ending it
// at its last checkpoint: the reader then takes it as a finished recording of that many ticks.
// Before the first checkpoint there is nothing to end with, and the text stays as it was.
TEST(RecordingTextTest, ARecordingThatStoppedShortEndsAtItsLastCheckpoint) {
    std::string whole = recording_header_text(RecordingHeader{});
    const std::size_t header = whole.size();
    // Every record gets a character and a hash, whatever its kind.
    const auto add = [&](RecordKind kind, std::uint32_t tick, std::uint64_t hash = 0) {
        FlightRecord record{kind, tick};
        record.character = 's';
        record.hash = hash;
        append_record_text(whole, record);
    };
    add(RecordKind::plug, 0);
    add(RecordKind::checkpoint, 0, 0xfeedfacecafe0000ULL);
    add(RecordKind::key, 1);
    add(RecordKind::key, 100);
    add(RecordKind::checkpoint, 100, 0x00000000000000a1ULL);
    add(RecordKind::key, 101);
    add(RecordKind::restart, 150);
    add(RecordKind::checkpoint, 200, 0x00000000000000a2ULL);
    add(RecordKind::key, 201);
    add(RecordKind::end, 230, 0x00000000000000a3ULL);
    EXPECT_TRUE(ends_with_end_line(whole)) << "the end's comment follows it";
    std::string copy = whole;
    EXPECT_EQ(end_at_last_checkpoint(copy), std::optional<std::uint32_t>(200)) << "the end's line is no checkpoint";

    // Each cut falls just after a line feed, the first one after the first record, so that no line
    // is ever torn.
    for (std::size_t cut = whole.find('\n', header) + 1; cut < whole.size(); cut = whole.find('\n', cut) + 1) {
        const std::string stopped = whole.substr(0, cut);
        SCOPED_TRACE(stopped.substr(header));
        // From here on the text holds its end and no longer counts as stopped short.
        if (stopped.find(" end ") != std::string::npos) {
            break;
        }
        EXPECT_FALSE(ends_with_end_line(stopped));
        std::string text = stopped;
        const std::optional<std::uint32_t> tick = end_at_last_checkpoint(text);
        const std::size_t last = stopped.rfind(" checkpoint ");
        if (last == std::string::npos) {
            EXPECT_FALSE(tick.has_value());
            EXPECT_EQ(text, stopped);
            continue;
        }
        const std::size_t line_end = stopped.find('\n', last) + 1;
        // A hash is always 16 hex digits, zeros in front included.
        const std::string hash = stopped.substr(last + std::string(" checkpoint ").size(), 16);
        ASSERT_TRUE(tick.has_value());
        // Whatever follows the last checkpoint is dropped. Cut after the record of tick 150, the
        // text loses the records of ticks 101 and 150 and gains "100 end 00000000000000a1".
        EXPECT_EQ(text, stopped.substr(0, line_end) + std::to_string(*tick) + " end " + hash + "\n");
        EXPECT_TRUE(ends_with_end_line(text));
        Recording recording;
        const std::optional<RecordingError> error = parse_recording(text, recording);
        ASSERT_FALSE(error) << error->line << ": " << error->reason;
        EXPECT_FALSE(recording.unfinished);
        EXPECT_EQ(recording.ticks(), *tick);
        EXPECT_EQ(recording.records.back().kind, RecordKind::end);
        // The record before the end is the checkpoint it was made from, so both must hold the same
        // hash.
        EXPECT_EQ(recording.records.back().hash, recording.records[recording.records.size() - 2].hash);
    }
}

}  // namespace
}  // namespace avilo
