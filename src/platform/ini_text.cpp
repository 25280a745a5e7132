#include "platform/ini_text.h"

namespace avilo::platform {
namespace {

char folded(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool is_ini_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view ini_trimmed(std::string_view text) {
    while (!text.empty() && is_ini_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_ini_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool same_ini_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace avilo::platform
