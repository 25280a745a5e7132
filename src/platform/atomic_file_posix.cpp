#include "platform/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace avilo::platform {
namespace {

// As many links as the kernel follows in one path before it gives up with ELOOP.
constexpr int most_links = 40;

bool fail(std::string& error, const std::string& what, int code) {
    error = what + ": " + std::strerror(code);
    return false;
}

// A path as its folder and its last name.
struct Place {
    std::string folder;  // "." for a bare name
    std::string name;    // empty when the path ends in a slash
};

Place place_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return Place{".", path};
    }
    return Place{slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Makes the folder and every missing folder above it.
bool make_folders(const std::string& folder, std::string& error) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return fail(error, "cannot make the folder " + part, errno);
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// The file a save of a path replaces: the path itself, or the name its chain of symbolic links
// ends at, so that the save writes through the links and keeps them, as an editor does.
struct Target {
    std::string path;
    bool exists = false;
    mode_t mode = 0;  // the permissions of the file there, which the new one takes
};

// Finds the target by looking at names alone: the target is never opened, since opening a FIFO
// would wait for a reader. Anything there but a regular file is refused, as renaming over it
// would replace a device, a FIFO or a folder rather than write into it.
bool find_target(const std::string& path, Target& target, std::string& error) {
    const std::string what = "cannot write '" + path + "'";
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0) {
            // Nothing there, or a folder missing on the way, whose reason making the temporary
            // file beside it gives.
            if (errno == ENOENT || errno == ENOTDIR) {
                target = Target{current, false, 0};
                return true;
            }
            return fail(error, what, errno);
        }
        if (S_ISREG(info.st_mode)) {
            target = Target{current, true, info.st_mode & 07777};
            return true;
        }
        if (S_ISDIR(info.st_mode)) {
            return fail(error, what, EISDIR);
        }
        if (!S_ISLNK(info.st_mode)) {
            error = what + ": not a regular file";
            return false;
        }
        if (links == most_links) {
            return fail(error, what, ELOOP);
        }
        char text[PATH_MAX];
        const ssize_t size = readlink(current.c_str(), text, sizeof text);
        if (size <= 0) {
            return fail(error, what, size < 0 ? errno : ENOENT);
        }
        if (static_cast<std::size_t>(size) == sizeof text) {
            return fail(error, what, ENAMETOOLONG);
        }
        // A relative link names a file from the folder the link stands in.
        const std::string link(text, static_cast<std::size_t>(size));
        const std::size_t slash = current.rfind('/');
        current = link.front() == '/' || slash == std::string::npos ? link : current.substr(0, slash + 1) + link;
    }
}

bool write_all(int descriptor, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(descriptor, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool write_file_atomically(const std::string& path, std::string_view content, std::string& error) {
    const Place given = place_of(path);
    if (given.name.empty()) {
        return fail(error, "cannot write '" + path + "'", EISDIR);
    }
    if (!make_folders(given.folder, error)) {
        return false;
    }
    Target target;
    if (!find_target(path, target, error)) {
        return false;
    }
    const Place place = place_of(target.path);
    if (place.name.empty()) {
        return fail(error, "cannot write '" + path + "'", EISDIR);
    }
    std::string temporary = place.folder + "/." + place.name + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return fail(error, "cannot make a file in " + place.folder, errno);
    }
    // mkostemp makes the file for its owner alone, which a new file keeps; a file replaced keeps
    // the permissions it had.
    int code = 0;
    if (target.exists && fchmod(descriptor, target.mode) != 0) {
        code = errno;
    }
    if (code == 0 && (!write_all(descriptor, content) || fsync(descriptor) != 0)) {
        code = errno;
    }
    if (close(descriptor) != 0 && code == 0) {
        code = errno;
    }
    if (code == 0 && rename(temporary.c_str(), target.path.c_str()) != 0) {
        code = errno;
    }
    if (code != 0) {
        unlink(temporary.c_str());
        return fail(error, "cannot write '" + path + "'", code);
    }
    // The rename itself lasts once the folder has reached the disk too.
    const int folder_descriptor = open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_descriptor >= 0) {
        fsync(folder_descriptor);
        close(folder_descriptor);
    }
    return true;
}

}  // namespace avilo::platform
