#include "platform/ini_text.h"

#include "base/is_blank.h"

namespace avilo::platform {

std::string_view ini_trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace avilo::platform
