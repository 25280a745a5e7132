#include "platform/profile_file.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "base/is_blank.h"
#include "platform/ini_text.h"
#include "platform/regular_file.h"

namespace avilo::platform {
namespace {

// Only the first 64 KiB of a line take part in the reading; the rest of a longer line is
// skipped, so a file of any size or shape is read with bounded memory.
constexpr std::size_t kept_line_length = 65536;
constexpr std::size_t read_chunk_size = 65536;

// What one line contributes to the search for a key.
enum class LineResult { go_on, found, finished };

// Walks the lines of the first section named `section` and stops at the first key named `key`.
class KeySearch {
public:
    KeySearch(std::string_view section, std::string_view key) : section_(section), key_(key) {}

    LineResult take_line(std::string_view line) {
        const std::string_view text = ini_trimmed(line);
        if (text.empty() || text.front() == ';') {
            return LineResult::go_on;
        }
        if (text.front() == '[') {
            // A later section with the same name is never searched: the first one decides.
            if (in_section_) {
                return LineResult::finished;
            }
            std::string_view name = text.substr(1);
            name = name.substr(0, name.find(']'));
            in_section_ = same_ignoring_ascii_case(ini_trimmed(name), section_);
            return LineResult::go_on;
        }
        const std::size_t equals = text.find('=');
        if (!in_section_ || equals == std::string_view::npos ||
            !same_ignoring_ascii_case(ini_trimmed(text.substr(0, equals)), key_)) {
            return LineResult::go_on;
        }
        std::string_view value = ini_trimmed(text.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        value_.assign(value);
        return LineResult::found;
    }

    const std::string& value() const { return value_; }

private:
    std::string_view section_;
    std::string_view key_;
    bool in_section_ = false;
    std::string value_;
};

// The value of the key, or false when the file, the section or the key is missing. The file is
// read as bytes in chunks; anything that is not a regular file (a folder, a FIFO, a device such
// as /dev/zero) or cannot be read is a missing file.
bool find_value(const char* section, const char* key, const char* path, std::string& value) {
    if (section == nullptr || key == nullptr || path == nullptr) {
        return false;
    }
    int error = 0;
    std::FILE* const file = open_regular_file(path, error);
    if (file == nullptr) {
        return false;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    KeySearch search(section, key);
    std::string line;
    bool line_cut = false;  // the current line is longer than what is kept of it
    char chunk[read_chunk_size];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) {
            break;
        }
        for (std::size_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                if (const LineResult result = search.take_line(line); result != LineResult::go_on) {
                    value = search.value();
                    return result == LineResult::found;
                }
                line.clear();
                line_cut = false;
            } else if (!line_cut) {
                if (line.size() < kept_line_length) {
                    line.push_back(chunk[i]);
                } else {
                    line_cut = true;
                }
            }
        }
    }
    const bool found = search.take_line(line) == LineResult::found;
    value = search.value();
    return found;
}

// Copies at most size - 1 characters and a terminator; a NUL byte inside the text ends it.
std::size_t copy_cut(const char* text, char* out, std::size_t size) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    std::size_t length = 0;
    while (length + 1 < size && text[length] != '\0') {
        out[length] = text[length];
        ++length;
    }
    out[length] = '\0';
    return length;
}

// The value of the key in the first of the files that has it.
bool find_first_value(const char* section, const char* key, const std::vector<std::string>& paths,
                      std::string& value) {
    for (const std::string& path : paths) {
        if (find_value(section, key, path.c_str(), value)) {
            return true;
        }
    }
    return false;
}

std::int32_t int_from_value(const std::string& value, std::int32_t default_value) {
    if (value.empty()) {
        return default_value;
    }
    const char* p = value.c_str();
    while (is_blank(*p)) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    // Digits are gathered in unsigned arithmetic, so a number too large for 32 bits keeps its
    // low 32 bits, as the classic reader does, instead of overflowing.
    std::uint32_t number = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        for (p += 2;; ++p) {
            std::uint32_t digit;
            if (*p >= '0' && *p <= '9') {
                digit = static_cast<std::uint32_t>(*p - '0');
            } else if (*p >= 'a' && *p <= 'f') {
                digit = static_cast<std::uint32_t>(*p - 'a' + 10);
            } else if (*p >= 'A' && *p <= 'F') {
                digit = static_cast<std::uint32_t>(*p - 'A' + 10);
            } else {
                break;
            }
            number = number * 16u + digit;
        }
    } else {
        for (; *p >= '0' && *p <= '9'; ++p) {
            number = number * 10u + static_cast<std::uint32_t>(*p - '0');
        }
    }
    if (negative) {
        number = 0u - number;
    }
    return static_cast<std::int32_t>(number);
}

}  // namespace

std::size_t get_private_profile_string(const char* section, const char* key, const char* default_value,
                                       char* out, std::size_t size, const char* path) {
    std::string value;
    if (find_value(section, key, path, value)) {
        return copy_cut(value.c_str(), out, size);
    }
    return copy_cut(default_value != nullptr ? default_value : "", out, size);
}

std::int32_t get_private_profile_int(const char* section, const char* key, std::int32_t default_value,
                                     const char* path) {
    std::string value;
    return find_value(section, key, path, value) ? int_from_value(value, default_value) : default_value;
}

std::size_t get_first_profile_string(const char* section, const char* key, const char* default_value, char* out,
                                     std::size_t size, const std::vector<std::string>& paths) {
    std::string value;
    if (find_first_value(section, key, paths, value)) {
        return copy_cut(value.c_str(), out, size);
    }
    return copy_cut(default_value != nullptr ? default_value : "", out, size);
}

std::int32_t get_first_profile_int(const char* section, const char* key, std::int32_t default_value,
                                   const std::vector<std::string>& paths) {
    std::string value;
    return find_first_value(section, key, paths, value) ? int_from_value(value, default_value) : default_value;
}

}  // namespace avilo::platform
