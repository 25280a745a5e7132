#pragma once

#include <locale.h>

namespace avilo::tool {

// Makes the calling thread format and scan numbers in the "C" locale while it exists, so the
// tool's output does not depend on the user's locale.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t c_locale_;
    locale_t previous_;
};

}  // namespace avilo::tool
