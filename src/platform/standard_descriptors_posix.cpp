#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace avilo::platform {
namespace {

bool is_closed(int descriptor) { return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF; }

// Opens /dev/null with the given flags onto the closed descriptor, moved there should open
// have given it another number.
void fill(int descriptor, int flags) {
    const int opened = open("/dev/null", flags);
    if (opened >= 0 && opened != descriptor) {
        dup2(opened, descriptor);
        close(opened);
    }
}

}  // namespace

void fill_closed_standard_descriptors(ClosedOutput output) {
    // Standard output opened for reading only keeps its number taken while every write to it
    // still fails as a write to a closed descriptor does.
    const int output_flags = output == ClosedOutput::failing ? O_RDONLY : O_WRONLY;
    const int flags[3] = {O_RDONLY, output_flags, O_WRONLY};
    // In number order, so that open gives each closed descriptor its own number.
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        if (is_closed(descriptor)) {
            fill(descriptor, flags[descriptor]);
        }
    }
}

}  // namespace avilo::platform
