// Any bytes as an input script for "avilo fly --input", or as a flight recording when its first
// line is a recording's: parsed, and either refused with a printable one-line reason on a line
// that exists, or accepted as events in tick order. The bytes are also read as the rest of a
// recording after its format line, so that every input reaches the recording's reader, its
// header included; a recording accepted is written again and must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "recording/recording_reader.h"
#include "recording/recording_text.h"
#include "script/input_script.h"

using avilo::fuzz::require;

namespace {

// Counts one line more than there are newlines, so an error may be placed on the empty line after
// a final newline. For "a\n" both 1 and 2 are accepted.
void require_good_error(int line, const std::string& reason, const std::string& text) {
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    require(line >= 1 && line <= lines, "error line lies in the text");
    require(!reason.empty(), "error has a reason");
    for (const char c : reason) {
        // Bytes from 0x80 up fail whether char is signed or not: as negative values they miss the
        // lower bound, as positive ones the upper.
        require(c >= 0x20 && c < 0x7f, "error reason is printable ASCII on one line");
    }
}

std::string written(const avilo::Recording& recording) {
    std::string text = avilo::recording_header_text(recording.header);
    for (const avilo::FlightRecord& record : recording.records) {
        avilo::append_record_text(text, record);
    }
    return text;
}

void check_recording(const std::string& text) {
    avilo::Recording recording;
    if (const auto error = avilo::parse_recording(text, recording)) {
        require_good_error(error->line, error->reason, text);
        return;
    }
    // The two sides must differ: a last record of kind end goes with unfinished being false, and
    // any other last record with it being true. The emptiness test comes first because back()
    // needs a record.
    require(!recording.records.empty() &&
                (recording.records.back().kind == avilo::RecordKind::end) != recording.unfinished,
            "a recording ends with its end, unless it is unfinished");
    std::uint32_t tick = 0;
    std::uint32_t checked = 0;  // the tick of the latest checkpoint
    for (const avilo::FlightRecord& record : recording.records) {
        require(record.tick <= avilo::most_recorded_ticks, "ticks below 2^31");
        require(record.tick <= avilo::most_ticks_at(recording.header.settings.moves_per_frame),
                "no more flight steps than a replay flies");
        const bool check = record.kind == avilo::RecordKind::checkpoint || record.kind == avilo::RecordKind::end;
        // A checkpoint or end is exempt from this comparison, but its tick still becomes the one
        // that the next event is measured against.
        require(check || record.tick >= tick, "events in tick order");
        require(!check || record.tick % avilo::checkpoint_interval == 0 || record.kind == avilo::RecordKind::end,
                "checkpoints every 100 ticks");
        // With the interval of 100, an event at tick 100 passes before any checkpoint and one at
        // 101 does not. A checkpoint at 100 then allows ticks up to 200.
        require(record.tick <= checked + avilo::checkpoint_interval, "no tick more than the interval unchecked");
        if (record.kind == avilo::RecordKind::checkpoint) {
            checked = record.tick;
        }
        tick = record.tick;
    }
    require(recording.header.plane.size <= avilo::plane_file_bytes_kept, "plane bytes within their bound");
    // The first writing is compared with the second, not with the input, so an accepted input need
    // not be laid out as the writer would do it.
    const std::string again = written(recording);
    avilo::Recording reread;
    require(!avilo::parse_recording(again, reread).has_value(), "a recording written again reads back");
    require(written(reread) == again, "and gives the same text");
    require(reread.unfinished == recording.unfinished, "and is as finished as it was");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_recording("avilo-recording 1\n" + text);
    // Without a newline, find gives npos and substr takes the whole text, so a single line is
    // tested as well.
    if (avilo::starts_recording(text.substr(0, text.find('\n')))) {
        check_recording(text);
        return 0;
    }
    avilo::tool::InputScript script;
    const auto error = avilo::tool::parse_input_script(text, script);
    if (error) {
        require_good_error(error->line, error->reason, text);
        return 0;
    }
    // Starting at 1 leaves nothing to compare for an empty script or a single event. Equal ticks
    // are allowed.
    for (std::size_t i = 1; i < script.events.size(); ++i) {
        require(script.events[i - 1].tick <= script.events[i].tick, "events in tick order");
    }
    // Every joystick event meets a device, and an axis or button line one of that device's.
    bool has_device = script.has_joystick;
    // These follow the device in force at each event. They begin with the script's own joystick
    // and are replaced whenever a plug line brings a new one, so the events must be walked in
    // order.
    int axes = script.joystick_axes;
    int buttons = script.joystick_buttons;
    for (const auto& event : script.events) {
        using avilo::tool::InputKind;
        require(event.tick >= 1, "ticks count from 1");
        if (event.new_device) {
            require(event.kind == InputKind::plug, "only a plug line brings a new device");
            require(script.has_new_devices, "the script knows it brings new devices");
            require(!event.device.gamepad || (event.device.axes >= avilo::tool::gamepad_axes &&
                                              event.device.buttons >= avilo::tool::gamepad_buttons),
                    "a gamepad has SDL's standard axes and buttons");
            has_device = true;
            axes = event.device.axes;
            buttons = event.device.buttons;
            continue;
        }
        const bool joystick_event = event.kind == InputKind::stick || event.kind == InputKind::axis ||
                                    event.kind == InputKind::button || event.kind == InputKind::plug ||
                                    event.kind == InputKind::unplug;
        // An unplug does not clear has_device, so stick, axis and button lines may still follow
        // one.
        require(!joystick_event || has_device, "joystick events need a device");
        // This looks at the whole script rather than at has_device, so a controls event may come
        // before the plug line that brings the device.
        require(event.kind != InputKind::controls || script.has_joystick || script.has_new_devices,
                "a set-up needs the script's joystick");
        // Measured against the latest device: if a plug line replaces four axes with two, index 1
        // still passes afterwards and index 2 fails.
        require(event.kind != InputKind::axis || (event.index >= 0 && event.index < axes), "an axis the device has");
        require(event.kind != InputKind::button || (event.index >= 0 && event.index < buttons),
                "a button the device has");
    }
    require(script.joystick_axes >= 0 && script.joystick_axes <= avilo::tool::max_joystick_axes &&
                script.joystick_buttons >= 0 && script.joystick_buttons <= avilo::tool::max_joystick_buttons,
            "joystick size within its limits");
    return 0;
}
