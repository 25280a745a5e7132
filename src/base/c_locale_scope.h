#pragma once

#include <locale.h>

namespace avilo {

// Makes the calling thread format and scan numbers in the "C" locale while it exists, so that a
// number is written and read with a full stop whatever locale the process runs in. The thread's
// own locale, or the process's, is back in force when the scope ends.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace avilo
