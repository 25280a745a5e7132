/*
 * Cuts script and recording lines into words, checks them, and quotes text for messages. The words
 * are views into the caller's line, good only as long as its bytes are, while the quoting
 * functions return strings of their own.
 */
#include "recording/script_words.h"

#include <charconv>
#include <system_error>

#include "base/is_blank.h"

namespace avilo {
namespace {

constexpr std::size_t shown_word_length = 40;  // longest piece of a bad line quoted in a message

}  // namespace

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) {
            ++i;
        }
        // Blanks at the line's end bring i to its size with no word after them, so no empty word
        // is added.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

std::string shown_word(std::string_view word) {
    // The cut counts bytes before escaping, so 40 unprintable ones still show as 160 characters.
    std::string out = "'" + printable_text(word.substr(0, shown_word_length));
    if (word.size() > shown_word_length) {
        out += "...";
    }
    return out + "'";
}

std::string printable_text(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

bool parse_whole_number(std::string_view word, long long low, long long high, long long& out) {
    const char* end = word.data() + word.size();
    // It stops at the first byte that is no digit, so "12x" fails on ptr; out may be changed even
    // when the result is false.
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc{} && ptr == end && out >= low && out <= high;
}

std::optional<std::string> line_fault(std::string_view line, std::size_t max_bytes) {
    if (line.find('\0') != std::string_view::npos) {
        return "NUL byte";
    }
    if (line.size() > max_bytes) {
        return "line too long";
    }
    return std::nullopt;
}

}  // namespace avilo
