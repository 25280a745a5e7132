#pragma once

#include <string_view>

#include "recording/flight_record.h"

namespace avilo {

// The words a recording is written in, for the writer and the reader alike.

// The first word of a recording's first line; the version follows it.
inline constexpr std::string_view recording_format_word = "avilo-recording";

// The header's plane lines: "plane built-in" or "plane file NAME", then "plane-bytes N BYTES".
inline constexpr std::string_view plane_word = "plane";
inline constexpr std::string_view plane_built_in_word = "built-in";
inline constexpr std::string_view plane_file_word = "file";
inline constexpr std::string_view plane_bytes_word = "plane-bytes";

// The air's line: "air" and each air setting's key and value, in the header when the air is not at
// its defaults, and as the record of a change of the air.
inline constexpr std::string_view air_word = "air";

// The task's line: "task NAME", in the header only when the flight had a task other than free flight.
inline constexpr std::string_view task_word = "task";

// What a read line holds in place of its values when the read failed, and a caps line when the
// device gave no capabilities.
inline constexpr std::string_view read_failed_word = "fail";
inline constexpr std::string_view no_caps_word = "none";

// The command word of each kind of record, a control's one for each control, in the order the
// reader names them when a word is unknown.
struct RecordWord {
    RecordKind kind;
    ControlKind control;  // for RecordKind::control; throttle for the others
    std::string_view word;
};

inline constexpr RecordWord record_words[] = {
    {RecordKind::key, ControlKind::throttle, "key"},
    {RecordKind::restart, ControlKind::throttle, "restart"},
    {RecordKind::auto_zoom, ControlKind::throttle, "auto-zoom"},
    {RecordKind::air, ControlKind::throttle, air_word},
    {RecordKind::control, ControlKind::throttle, "throttle"},
    {RecordKind::control, ControlKind::elevator, "elevator"},
    {RecordKind::control, ControlKind::aileron, "aileron"},
    {RecordKind::joystick_setup, ControlKind::throttle, "joystick-setup"},
    {RecordKind::read, ControlKind::throttle, "read"},
    {RecordKind::caps, ControlKind::throttle, "caps"},
    {RecordKind::plug, ControlKind::throttle, "plug"},
    {RecordKind::unplug, ControlKind::throttle, "unplug"},
    {RecordKind::checkpoint, ControlKind::throttle, "checkpoint"},
    {RecordKind::end, ControlKind::throttle, "end"},
};

}  // namespace avilo
