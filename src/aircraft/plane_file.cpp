#include "aircraft/plane_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/c_locale_scope.h"
#include "platform/regular_file.h"
#include "platform/services.h"
#include "world/world.h"

namespace avilo {
namespace {

// A line is read into a buffer of 255 bytes: at most 254 characters and the terminator.
constexpr int line_buffer_size = 255;
constexpr int number_line_count = 7;
constexpr int joystick_enabled_index = 7;
constexpr int joystick_throttle_index = 8;

// The bytes of a plane file, taken one at a time as a C stream gives them, with one put back.
// The end of the bytes reads as the stream's end, or as its error when reading stopped at one.
class ByteSource {
public:
    explicit ByteSource(const PlaneFileBytes& bytes) : bytes_(bytes) {}

    int get() {
        if (next_ < bytes_.size) {
            return static_cast<unsigned char>(bytes_.bytes[next_++]);
        }
        error_ = error_ || bytes_.read_error;
        return EOF;
    }
    void put_back() { --next_; }
    bool error() const { return error_; }

private:
    const PlaneFileBytes& bytes_;
    std::size_t next_ = 0;
    bool error_ = false;
};

// Nine lines of at most 254 characters, each taken with a carriage return before its line feed,
// and one byte looked at beyond: all of it lies within the bytes kept.
static_assert(plane_file_bytes_kept >= 9 * line_buffer_size + 1);

// Reads the next line the way a C line read with a 255-byte buffer does on a text-mode stream:
// a carriage return right before a line feed is dropped as the stream delivers it, then at most
// 254 characters are taken, ending after a line feed when one comes first. Returns false at the
// end of the file with nothing read, and after any read error.
bool read_line(ByteSource& file, char (&line)[line_buffer_size]) {
    int count = 0;
    while (count < line_buffer_size - 1) {
        int c = file.get();
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            const int next = file.get();
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                file.put_back();
            }
        }
        line[count++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    line[count] = '\0';
    return count > 0 && !file.error();
}

bool scan_number(const char* line, double& value) {
    // The numbers are written with a full stop whatever locale the process runs in.
    const CLocaleScope c_locale;
    double scanned = 0.0;
    if (std::sscanf(line, "%lf", &scanned) != 1) {
        return false;
    }
    value = scanned;
    return true;
}

std::int32_t flag_from(const char* line) { return line[0] != 'F' ? 1 : 0; }

std::string full_path(const std::string& name) {
    std::error_code ignored;
    return name.empty() ? name : std::filesystem::absolute(name, ignored).string();
}

// The file tried, as a full path, and why it could not be opened unless it is simply missing;
// for a relative name that the start-up looked up, every place it looked in, one a line.
std::string open_failure_detail(const char* file_name, int error) {
    const std::string name = file_name != nullptr ? file_name : "";
    const std::string path = full_path(name);
    std::vector<std::string> places{path};
    if (name == plane_choice.looked_up_name && !plane_choice.places_looked_in.empty()) {
        places = plane_choice.places_looked_in;
    }
    std::string detail;
    for (const std::string& place : places) {
        if (!detail.empty()) {
            detail += '\n';
        }
        detail += "Tried \"" + place + "\"";
        if (place == path && error != ENOENT) {
            detail += ": ";
            detail += platform::open_error_text(error);
        }
    }
    return detail;
}

// The nine values, from the bytes of a file, into aircraft_params.
void read_values(const PlaneFileBytes& bytes) {
    ByteSource file(bytes);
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
}

}  // namespace

bool read_plane_file_bytes(const char* file_name, PlaneFileBytes& bytes, int& open_error) {
    // A folder, a FIFO or a device holds no plane: each is a file that cannot be opened. A FIFO
    // with no writer would otherwise block the open for ever.
    bytes = PlaneFileBytes{};
    std::FILE* file = platform::open_regular_file(file_name, open_error);
    if (file == nullptr) {
        return false;
    }
    bytes.from_file = true;
    bytes.size = std::fread(bytes.bytes, 1, sizeof bytes.bytes, file);
    bytes.read_error = std::ferror(file) != 0;
    std::fclose(file);
    return true;
}

bool read_plane_file(const char* file_name) {
    std::memset(plane_file_values_read, 0, sizeof plane_file_values_read);
    if (!read_plane_file_bytes(file_name, plane_file_bytes, plane_file_open_error)) {
        const std::string detail = open_failure_detail(file_name, plane_file_open_error);
        const platform::Answer answer = platform::ask_yes_no("Could not find specified file. Use default airplane?",
                                                             "Error", detail.c_str());
        return answer == platform::Answer::yes;
    }
    read_values(plane_file_bytes);
    return true;
}

void read_plane_bytes(const PlaneFileBytes& bytes) {
    std::memset(plane_file_values_read, 0, sizeof plane_file_values_read);
    if (&bytes != &plane_file_bytes) {
        plane_file_bytes = bytes;
    }
    if (!bytes.from_file) {
        plane_file_open_error = ENOENT;
        return;
    }
    plane_file_open_error = 0;
    read_values(plane_file_bytes);
}

}  // namespace avilo
