#include "plane/plane_warnings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/c_locale_scope.h"
#include "platform/regular_file.h"

namespace avilo::tool {
namespace {

constexpr std::size_t longest_line = 254;   // characters the reader takes as one line
constexpr std::size_t head_bytes = 4096;    // more than nine such lines, each with a CR LF, can hold
constexpr int number_line_count = plane_number_count;
constexpr double far_factor = 20.0;         // this many times beyond the samples' range
constexpr double glider_limit = 0.002;      // a thrust up to this is a glider
constexpr double near_limit_share = 0.1;    // of the limit, either side

// Each number line: its name as avilo plane prints it, and the range of the three sample files.
struct NumberLine {
    const char* name;
    double sample_low;
    double sample_high;
};

constexpr NumberLine number_lines[number_line_count] = {
    {"thrust_coef", 0.0015, 0.006}, {"drag_coef", 0.003, 0.0075}, {"lift_coef", 0.0012, 0.0022},
    {"gravity", 0.004, 0.0066},     {"roll_coef", 0.1, 0.25},     {"pitch_coef", 0.05, 0.09},
    {"view_scale", 256.0, 300.0},
};

constexpr const char* flag_names[] = {"joystick_enabled", "joystick_throttle"};

// A line as the reader takes it, with the line of the file it starts on.
struct TakenLine {
    std::string text;  // with its line feed, where it has one
    int file_line;
    bool cut;          // it stopped at longest_line characters, and the rest is the next line
};

// The reader's way: a carriage return right before a line feed is dropped, and a line ends after
// its line feed or at longest_line characters, whichever comes first.
std::vector<TakenLine> take_lines(std::string_view head) {
    std::vector<TakenLine> lines;
    std::size_t at = 0;
    int file_line = 1;
    while (lines.size() < plane_file_value_count && at < head.size()) {
        TakenLine line{"", file_line, false};
        bool ended = false;
        while (!ended && line.text.size() < longest_line && at < head.size()) {
            const bool crlf = head[at] == '\r' && at + 1 < head.size() && head[at + 1] == '\n';
            at += crlf ? 2 : 1;
            ended = crlf || head[at - 1] == '\n';
            line.text += ended ? '\n' : head[at - 1];
        }
        file_line += ended ? 1 : 0;
        line.cut = !ended && at < head.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string shortest(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Where the reader's scan of the number ends, in characters from the start of the line.
std::size_t number_end(const std::string& text) {
    double value = 0.0;
    int end = 0;
    const CLocaleScope c_locale;
    return std::sscanf(text.c_str(), "%lf%n", &value, &end) == 1 ? static_cast<std::size_t>(end) : 0;
}

// "0,0045" with a full stop for the comma: the number as the author meant it.
std::string with_full_stop(const std::string& text, std::size_t comma) {
    std::size_t start = 0;
    while (start < comma && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    std::size_t end = comma + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    std::string number = text.substr(start, end - start);
    number[comma - start] = '.';
    return number;
}

std::string range_text(const NumberLine& n) {
    return "the samples' " + shortest(n.sample_low) + " to " + shortest(n.sample_high);
}

void check_number(const TakenLine& line, int index, double value, std::vector<PlaneWarning>& out) {
    const NumberLine& n = number_lines[index];
    const std::string named = std::string(n.name) + " " + shortest(value);
    const std::size_t end = number_end(line.text);
    if (end > 0 && end + 1 < line.text.size() && line.text[end] == ',' &&
        std::isdigit(static_cast<unsigned char>(line.text[end + 1]))) {
        out.push_back({line.file_line, std::string(n.name) + " reads as " + shortest(value) +
                                           ": a comma ends the number; write " +
                                           with_full_stop(line.text, end) + " with a full stop"});
    }
    if (!std::isfinite(value)) {
        out.push_back({line.file_line, named + " is not a finite number"});
    } else if (value < 0.0) {
        out.push_back({line.file_line, named + " is negative (" + range_text(n) + ")"});
    } else if (value < n.sample_low / far_factor) {
        out.push_back({line.file_line, named + " is less than a twentieth of " + range_text(n)});
    } else if (value > n.sample_high * far_factor) {
        out.push_back({line.file_line, named + " is more than 20 times " + range_text(n)});
    }
    if (index == 0 && std::fabs(value - glider_limit) <= glider_limit * near_limit_share) {
        const bool powered = value > glider_limit;
        out.push_back({line.file_line,
                       named + (powered ? " is just above the glider limit 0.002: the model is powered and "
                                          "starts at rest on the runway; at 0.002 or below it would start in "
                                          "the air as a glider"
                                        : " is at or just below the glider limit 0.002: the model is a glider "
                                          "and starts in the air; above 0.002 it would start at rest on the "
                                          "runway")});
    }
}

}  // namespace

std::array<double, plane_number_count> plane_numbers(const AircraftParams& p) {
    return {p.thrust_coef, p.drag_coef, p.lift_coef, p.gravity, p.roll_coef, p.pitch_coef, p.view_scale};
}

std::string read_plane_file_head(const char* path) {
    int error = 0;
    std::FILE* file = platform::open_regular_file(path, error);
    if (file == nullptr) {
        return "";
    }
    std::string head(head_bytes, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    return head;
}

std::vector<PlaneWarning> plane_warnings(std::string_view head, const AircraftParams& read,
                                         const std::int32_t (&values_read)[plane_file_value_count]) {
    const auto numbers = plane_numbers(read);
    const auto built_in = plane_numbers(default_aircraft_params);
    const std::vector<TakenLine> lines = take_lines(head);
    std::vector<PlaneWarning> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TakenLine& line = lines[i];
        const int index = static_cast<int>(i);
        // A line long enough to be cut more than once is named once.
        if (line.cut && !(i > 0 && lines[i - 1].cut)) {
            out.push_back({line.file_line, "this line has 254 characters or more: the reader takes 254 as one line "
                                           "and the rest as the next, so every value after it moves down one line"});
        }
        if (index >= number_line_count) {
            if (line.text[0] == 'f') {
                out.push_back({line.file_line, std::string(flag_names[index - number_line_count]) +
                                                   " is on: this line starts with a lower-case f, and only a "
                                                   "capital F turns a flag off"});
            }
        } else if (values_read[index] != 0) {
            check_number(line, index, numbers[index], out);
        } else if (index == 0) {
            out.push_back({line.file_line, "the first line is not a number, so thrust_coef keeps its built-in " +
                                               shortest(built_in[0]) +
                                               "; a heading or remark line here moves every value one line down "
                                               "(a remark may follow a number on its line)"});
        } else if (i + 1 < lines.size()) {
            out.push_back({line.file_line, std::string(number_lines[index].name) +
                                               " is not a number here and keeps its built-in " +
                                               shortest(built_in[index]) +
                                               ", while later lines are read: a blank or remark line moves every "
                                               "value after it one line down"});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const PlaneWarning& a, const PlaneWarning& b) { return a.line < b.line; });
    return out;
}

}  // namespace avilo::tool
