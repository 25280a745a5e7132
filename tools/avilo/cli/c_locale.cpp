/*
 * Switches the calling thread to the "C" locale and back; if that locale cannot be made, both
 * steps do nothing.
 */
#include "cli/c_locale.h"

namespace avilo::tool {

CLocaleScope::CLocaleScope() : c_locale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
    previous_ = c_locale_ != static_cast<locale_t>(0) ? uselocale(c_locale_) : static_cast<locale_t>(0);
}

CLocaleScope::~CLocaleScope() {
    if (c_locale_ != static_cast<locale_t>(0)) {
        uselocale(previous_);
        freelocale(c_locale_);
    }
}

}  // namespace avilo::tool
