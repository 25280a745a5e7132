#include "run/controls_option.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

namespace avilo::tool {
namespace {

// The reader's note as a warning: its "line N: " becomes the FILE:LINE of the tool's messages.
void print_warning(const std::string& path, std::string_view note) {
    constexpr std::string_view line_word = "line ";
    const std::size_t digits_end = note.find_first_not_of("0123456789", line_word.size());
    if (note.starts_with(line_word) && digits_end > line_word.size() && digits_end != std::string_view::npos &&
        note.substr(digits_end).starts_with(": ")) {
        const std::string_view line = note.substr(line_word.size(), digits_end - line_word.size());
        const std::string_view rest = note.substr(digits_end + 2);
        std::fprintf(stderr, "warning: %s:%.*s: %.*s\n", path.c_str(), static_cast<int>(line.size()), line.data(),
                     static_cast<int>(rest.size()), rest.data());
        return;
    }
    std::fprintf(stderr, "warning: %s: %.*s\n", path.c_str(), static_cast<int>(note.size()), note.data());
}

}  // namespace

std::optional<int> load_controls_option(const FlightOptions& options, platform::ControlsFile& controls) {
    controls = platform::ControlsFile{};
    if (!options.has_controls_file) {
        return std::nullopt;
    }
    if (const int error = read_controls_with_warnings(options.controls_file, options.controls_file, controls); error != 0) {
        std::fprintf(stderr, "avilo: cannot open controls file '%s': %s\n", options.controls_file.c_str(),
                     platform::open_error_text(error));
        return 1;
    }
    return std::nullopt;
}

int read_controls_with_warnings(const std::string& path, const std::string& shown, platform::ControlsFile& controls) {
    controls = platform::ControlsFile{};
    // The reader takes a file that cannot be opened for no file at all, as the program must;
    // the tool was asked for this file, so it opens it first to say why it cannot.
    int error = 0;
    std::FILE* const file = platform::open_regular_file(path.c_str(), error);
    if (file == nullptr) {
        return error;
    }
    std::fclose(file);
    const platform::ControlsReading reading = platform::read_controls_file(path);
    if (!reading.found) {
        return ENOENT;  // gone in between
    }
    for (const std::string& note : reading.notes) {
        print_warning(shown, note);
    }
    if (reading.note_count > reading.notes.size()) {
        std::fprintf(stderr, "warning: %s: %zu more things that could not be read\n", shown.c_str(),
                     reading.note_count - reading.notes.size());
    }
    controls = reading.controls;
    return 0;
}

}  // namespace avilo::tool
