/*
 * Resolves folders from the environment afresh on each call. The three single-folder functions
 * share folder_from, which turns to home_folder only when the variable is unusable; the search
 * list is split on its own and needs no home.
 */
#include "platform/xdg_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace avilo::platform {
namespace {

bool is_absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The folder a variable names, or the default below the home folder.
std::string folder_from(const char* variable, const char* below_home) {
    const char* value = std::getenv(variable);
    if (is_absolute(value)) {
        return value;
    }
    // Without the empty test an unknown home would give "/.config", a folder at the root.
    const std::string home = home_folder();
    return home.empty() ? std::string() : home + below_home;
}

}  // namespace

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (is_absolute(home)) {
        return home;
    }
    // sysconf gives -1 when it has no definite limit, hence the fallback size.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384u, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry also yields 0, but with found null. pw_dir points into buffer, so
    // the return must copy it.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        is_absolute(found->pw_dir)) {
        return found->pw_dir;
    }
    return std::string();
}

std::string xdg_config_home() { return folder_from("XDG_CONFIG_HOME", "/.config"); }

std::string xdg_data_home() { return folder_from("XDG_DATA_HOME", "/.local/share"); }

std::string xdg_state_home() { return folder_from("XDG_STATE_HOME", "/.local/state"); }

std::vector<std::string> xdg_config_dirs() {
    std::vector<std::string> folders;
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    std::string_view rest = value != nullptr ? value : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty() && entry.front() == '/') {
            folders.emplace_back(entry);
        }
        // "/a::b:/c" yields /a and /c; an entry with no colon after it empties rest and ends the
        // loop.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    if (folders.empty()) {
        folders.emplace_back("/etc/xdg");
    }
    return folders;
}

}  // namespace avilo::platform
