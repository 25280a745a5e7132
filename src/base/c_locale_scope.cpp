#include "base/c_locale_scope.h"

namespace avilo {
namespace {

// Made once and kept for the whole run, so that a scope around each number read costs no
// allocation. Should it fail, uselocale leaves the thread's locale as it is.
locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

CLocaleScope::CLocaleScope() : previous_(uselocale(c_locale())) {}

CLocaleScope::~CLocaleScope() { uselocale(previous_); }

}  // namespace avilo
