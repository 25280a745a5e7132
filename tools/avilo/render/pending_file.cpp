#include "render/pending_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/end_signal_handlers.h"

namespace avilo::tool {
namespace {

// The signals that end the tool while it writes: a terminal's Ctrl+C or hang-up, a kill, and the
// file size limit (a full disk's stand-in) when the parent left that signal at its default.
constexpr int removing_signals[] = {SIGHUP, SIGINT, SIGTERM, SIGXFSZ};

// The temporary files that such a signal removes, one a slot. A name is copied into its slot
// before the slot is armed, so that the handler needs nothing but unlink and raise, both
// async-signal-safe.
char armed_names[max_armed_files][PATH_MAX + 1];
std::atomic<bool> armed[max_armed_files]{};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void remove_and_end(int number) {
    for (int slot = 0; slot < max_armed_files; ++slot) {
        if (armed[slot].load()) {
            unlink(armed_names[slot]);
        }
    }
    // SA_RESETHAND put the default action back as the handler began, and SA_NODEFER leaves the
    // signal unblocked, so that raised again it ends the tool as it would have without the
    // handler: the shell sees the signal.
    raise(number);
}

// Once, before the first temporary file: a signal that the parent left ignored (nohup, a shell's
// trap '') stays ignored.
void install_removal_handlers() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    platform::install_end_signal_handlers(removing_signals, remove_and_end, SA_RESETHAND | SA_NODEFER);
}

// The slot in which the signals now remove this file, or -1: none while every slot is taken,
// nor for a longer name than the system takes, which could not have been made.
int arm(const std::string& temporary) {
    install_removal_handlers();
    if (temporary.size() >= sizeof armed_names[0]) {
        return -1;
    }
    for (int slot = 0; slot < max_armed_files; ++slot) {
        if (!armed[slot].load()) {
            std::memcpy(armed_names[slot], temporary.c_str(), temporary.size() + 1);
            armed[slot].store(true);
            return slot;
        }
    }
    return -1;
}

}  // namespace

PendingFile::~PendingFile() { discard(); }

bool PendingFile::open(const std::string& path, std::string& error) {
    discard();
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        error = std::strerror(EISDIR);
        return false;
    }
    // The name is only ever given a regular file: renaming over a device, a FIFO or a link
    // would replace that rather than write into it.
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return false;
    }
    std::string temporary = (slash == std::string::npos ? std::string() : folder) + "." + name + ".XXXXXX";
    descriptor_ = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkostemp makes the file for its owner alone; the video gets the permissions of any new
    // file, as the umask leaves them.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor_, 0666 & ~mask);
    path_ = path;
    temporary_ = temporary;
    failure_.clear();
    armed_slot_ = arm(temporary_);
    return true;
}

bool PendingFile::fail(int code) {
    if (failure_.empty()) {
        failure_ = std::strerror(code);
    }
    return false;
}

bool PendingFile::write(const std::uint8_t* bytes, std::size_t size) {
    if (descriptor_ < 0 || !failure_.empty()) {
        return fail(EBADF);
    }
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return fail(written < 0 ? errno : ENOSPC);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::int64_t PendingFile::seek(std::int64_t offset, int whence) {
    const off_t at = descriptor_ < 0 || !failure_.empty() ? -1 : lseek(descriptor_, offset, whence);
    if (at < 0) {
        fail(descriptor_ < 0 ? EBADF : errno);
        return -1;
    }
    return at;
}

std::int64_t PendingFile::size() {
    struct stat status {};
    return descriptor_ >= 0 && fstat(descriptor_, &status) == 0 ? status.st_size : -1;
}

bool PendingFile::keep(std::string& error) {
    int code = descriptor_ < 0 ? EBADF : 0;
    if (code == 0 && !failure_.empty()) {
        error = failure_;
        discard();
        return false;
    }
    if (code == 0 && fsync(descriptor_) != 0) {
        code = errno;
    }
    if (descriptor_ >= 0 && close(descriptor_) != 0 && code == 0) {
        code = errno;
    }
    descriptor_ = -1;
    if (code == 0 && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        code = errno;
    }
    if (code != 0) {
        error = std::strerror(code);
        discard();
        return false;
    }
    // Only once it is renamed: a signal in between finds no file of the temporary name.
    disarm();
    temporary_.clear();
    return true;
}

void PendingFile::discard() {
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        disarm();
        temporary_.clear();
    }
}

void PendingFile::disarm() {
    if (armed_slot_ >= 0) {
        armed[armed_slot_].store(false);
        armed_slot_ = -1;
    }
}

}  // namespace avilo::tool
