/*
 * Folds both texts byte by byte; unequal lengths return first, which keeps the index inside b too.
 */
#include "base/ascii_case.h"

namespace avilo {

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace avilo
