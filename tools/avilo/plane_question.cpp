#include "plane_question.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace avilo::tool {

platform::Answer PlaneFileQuestion::ask_yes_no(const char*, const char*) {
    // errno still holds the reason the reader's open failed: nothing has run since.
    const char* reason = std::strerror(errno);
    std::fflush(stdout);
    std::fprintf(stderr, "avilo: cannot open plane file '%s': %s\n", file_name_.c_str(), reason);
    std::exit(1);
}

}  // namespace avilo::tool
