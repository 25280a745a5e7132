#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/controller_profile.h"

namespace avilo::platform {

inline constexpr std::size_t max_controls_file_size = 1u << 20;  // bytes of the file that are read
inline constexpr std::size_t max_controls_line_length = 4096;    // a longer line is not read
inline constexpr std::size_t max_device_sections = 64;           // further device sections are skipped
inline constexpr std::size_t max_kept_notes = 100;               // notes beyond these are only counted
inline constexpr std::int32_t max_twin_index = 16;               // [GUID #N] runs from #1 to this

// The profile of one device, in the section named by its SDL GUID.
struct ControllerSection {
    ControllerSection() = default;
    ControllerSection(std::string guid_text, std::string device_name, const ControllerProfile& device_profile,
                      std::int32_t twin_index = 1, std::string plane_file_name = {})
        : guid(std::move(guid_text)),
          name(std::move(device_name)),
          profile(device_profile),
          index(twin_index),
          plane(std::move(plane_file_name)) {}
    std::string guid;  // 32 hexadecimal digits in lower case
    std::string name;  // the device's name, for the person who reads the file
    ControllerProfile profile;
    // Which of the devices with this GUID, by their place in SDL's list, from 1.
    std::int32_t index = 1;
    // The plane file (its name, without folders) that this section is for, or empty for every
    // plane without a section of its own.
    std::string plane;
    bool operator==(const ControllerSection&) const = default;
};

// The controls file: the devices' own sections, the [any] section for every other device, and
// the device that the set-up dialog chose.
struct ControlsFile {
    std::vector<ControllerSection> devices;  // in the file's order, one per GUID
    bool has_any = false;                    // the file has an [any] section
    ControllerProfile any;                   // its profile
    std::string device;                      // [controls] device=: a GUID, or empty
    std::int32_t device_index = 1;           // which of the devices with that GUID, from 1
    bool operator==(const ControlsFile&) const = default;
};

// A controls file as read: what could be read, and a note for each thing that could not, such
// as "line 7: aileron_axis is not an axis number from 0 to 31, so the joystick's own is used".
struct ControlsReading {
    ControlsFile controls;
    bool found = false;              // a file was there
    std::vector<std::string> notes;  // the first max_kept_notes notes, one line each
    std::size_t note_count = 0;      // all notes, also those not kept
};

// Reads the text of a controls file. Names of sections and keys are matched without regard to
// case; blanks around them and around values are dropped; lines starting with ';' or '#' are
// comments. A key that is missing or cannot be read keeps the identity profile's value.
ControlsReading parse_controls_text(std::string_view text);

// Reads the file at path without blocking (only a regular file is opened). A missing file gives
// the empty controls without a note; a file that cannot be opened or read gives them with one.
ControlsReading read_controls_file(const std::string& path);

// The text that parse_controls_text reads back as the same controls. Names lose their control
// characters and their blanks at either end.
std::string controls_text(const ControlsFile& controls);

// Writes the controls atomically (platform/atomic_file.h). False with the reason in error.
bool write_controls_file(const std::string& path, const ControlsFile& controls, std::string& error);

// $XDG_CONFIG_HOME/avilowin/controls.ini, or empty when no home folder is known.
std::string controls_file_path();

// True for 32 hexadecimal digits, the form of an SDL GUID.
bool is_device_guid(std::string_view text);

// The device's own section (its GUID and plane compared without regard to case), or null: the
// section of this twin for this plane, else this twin's for every plane, else the same of the
// first twin (index 1), whose section serves every twin without one of its own.
const ControllerSection* find_device_section(const ControlsFile& controls, std::string_view guid,
                                             std::int32_t index = 1, std::string_view plane = {});

// The profile a device is read with: its own section; else, for a game controller, the gamepad
// profile; else [any]; else the identity profile. A game controller's axes and buttons are those
// of SDL's game-controller mapping, so [any], written for joysticks' axes, does not apply to it.
ControllerProfile profile_for_device(const ControlsFile& controls, std::string_view guid, bool gamepad,
                                     std::int32_t index = 1, std::string_view plane = {});

// True when the device is read with a set-up rather than as a plain joystick: a section of its
// own, [any], or SDL's game-controller mapping with the gamepad profile.
bool has_set_up(const ControlsFile& controls, std::string_view guid, bool gamepad, std::int32_t index = 1,
                std::string_view plane = {});

}  // namespace avilo::platform
