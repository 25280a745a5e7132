/*
 * Checks the type on the open descriptor, so the file checked is the file read even if the path
 * changes meanwhile. On success the stream owns the descriptor.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace avilo::platform {

std::FILE* open_regular_file(const char* path, int& error) {
    if (path == nullptr) {
        error = ENOENT;
        return nullptr;
    }
    // A FIFO without a writer opens at once, then fails S_ISREG and gives -1.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return nullptr;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : not_regular_file;
    } else {
        error = 0;
    }
    if (error != 0) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        // Saved before close, which may change errno.
        error = errno;
        close(descriptor);
    }
    return file;
}

const char* open_error_text(int error) {
    // -1 is no errno value, so strerror has no reason for it.
    return error == not_regular_file ? "not a regular file" : std::strerror(error);
}

}  // namespace avilo::platform
