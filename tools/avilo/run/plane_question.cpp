/*
 * Reports the reason held in plane_file_open_error, which must be set before the question is
 * asked, and answers No.
 */
#include "run/plane_question.h"

#include <cstdio>

#include "aircraft/plane_file.h"
#include "platform/regular_file.h"

namespace avilo::tool {

platform::Answer PlaneFileQuestion::ask_yes_no(const char*, const char*) {
    const char* reason = platform::open_error_text(plane_file_open_error);
    // Puts buffered output ahead of the message where both streams share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "avilo: cannot open plane file '%s': %s\n", file_name_.c_str(), reason);
    return platform::Answer::no;
}

}  // namespace avilo::tool
