#include "aircraft/plane_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <locale.h>

#include "platform/regular_file.h"
#include "platform/services.h"
#include "sim/aircraft_params.h"

namespace avilo {
namespace {

// A line is read into a buffer of 255 bytes: at most 254 characters and the terminator.
constexpr int line_buffer_size = 255;
constexpr int number_line_count = 7;
constexpr int joystick_enabled_index = 7;
constexpr int joystick_throttle_index = 8;

// Reads the next line the way a C line read with a 255-byte buffer does on a text-mode stream:
// a carriage return right before a line feed is dropped as the stream delivers it, then at most
// 254 characters are taken, ending after a line feed when one comes first. Returns false at the
// end of the file with nothing read, and after any read error.
bool read_line(std::FILE* file, char (&line)[line_buffer_size]) {
    int count = 0;
    while (count < line_buffer_size - 1) {
        int c = std::getc(file);
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        line[count++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    line[count] = '\0';
    return count > 0 && !std::ferror(file);
}

// The numbers are written with a full stop whatever locale the process runs in.
locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool scan_number(const char* line, double& value) {
    const locale_t previous = uselocale(c_locale());
    double scanned = 0.0;
    const int fields = std::sscanf(line, "%lf", &scanned);
    uselocale(previous);
    if (fields != 1) {
        return false;
    }
    value = scanned;
    return true;
}

std::int32_t flag_from(const char* line) { return line[0] != 'F' ? 1 : 0; }

// The file tried, as a full path, and why it could not be opened unless it is simply missing.
std::string open_failure_detail(const char* file_name, int error) {
    std::string path = file_name != nullptr ? file_name : "";
    std::error_code ignored;
    if (!path.empty()) {
        path = std::filesystem::absolute(path, ignored).string();
    }
    std::string detail = "Tried \"" + path + "\"";
    if (error != ENOENT) {
        detail += ": ";
        detail += platform::open_error_text(error);
    }
    return detail;
}

}  // namespace

std::int32_t plane_file_values_read[plane_file_value_count];
int plane_file_open_error = 0;

void read_plane_file(const char* file_name) {
    std::memset(plane_file_values_read, 0, sizeof plane_file_values_read);

    // A folder, a FIFO or a device holds no plane: each is a file that cannot be opened, and the
    // user is asked. A FIFO with no writer would otherwise block the open for ever.
    std::FILE* file = platform::open_regular_file(file_name, plane_file_open_error);
    if (file == nullptr) {
        const std::string detail = open_failure_detail(file_name, plane_file_open_error);
        const platform::Answer answer = platform::ask_yes_no("Could not find specified file. Use default airplane?",
                                                             "Error", detail.c_str());
        if (answer == platform::Answer::yes) {
            return;
        }
        platform::end_program(0);
    }

    AircraftParams& p = aircraft_params;
    double* const numbers[number_line_count] = {&p.thrust_coef, &p.drag_coef, &p.lift_coef, &p.gravity,
                                                &p.roll_coef,   &p.pitch_coef, &p.view_scale};
    char line[line_buffer_size];
    bool more = true;
    for (int i = 0; i < number_line_count && more; ++i) {
        more = read_line(file, line);
        if (more && scan_number(line, *numbers[i])) {
            plane_file_values_read[i] = 1;
        }
    }
    if (more && read_line(file, line)) {
        p.joystick_enabled = flag_from(line);
        plane_file_values_read[joystick_enabled_index] = 1;
        if (read_line(file, line)) {
            p.joystick_throttle = flag_from(line);
            plane_file_values_read[joystick_throttle_index] = 1;
        }
    }
    std::fclose(file);
}

}  // namespace avilo
