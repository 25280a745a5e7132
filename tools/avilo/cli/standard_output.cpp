#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace avilo::tool {
namespace {

// Why the first lost write failed, or 0 while none has. It is kept at the failure itself, as
// errno may change before the tool ends.
int lost_output_errno = 0;

void note_lost_output(int reason) {
    if (lost_output_errno == 0) {
        lost_output_errno = reason != 0 ? reason : EIO;
    }
}

}  // namespace

bool write_output(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::ferror(stdout)) {
        note_lost_output(errno);
    }
    return lost_output_errno == 0;
}

int finish_output(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        note_lost_output(errno);
    }
    if (lost_output_errno == 0) {
        return status;
    }
    if (lost_output_errno != EPIPE) {
        std::fprintf(stderr, "avilo: cannot write output: %s\n", std::strerror(lost_output_errno));
    }
    return status != 0 ? status : 1;
}

}  // namespace avilo::tool
