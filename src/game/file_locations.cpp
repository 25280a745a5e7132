/*
 * Works out where the settings files and plane files are looked for, from the executable's place
 * and the XDG folders. The lists hold candidates in order of precedence, and their entries need
 * not exist. Nothing is cached: each call asks the platform and the disk again.
 */
#include "game/file_locations.h"

#include <filesystem>
#include <system_error>

#include "aircraft/plane_file.h"
#include "platform/program_path.h"
#include "platform/xdg_folders.h"

namespace avilo {
namespace {

// Also the marker by which shipped_data_folder() knows a build folder.
constexpr const char* settings_name = "AviloWin.ini";
constexpr const char* installed_data = "../share/avilowin/";  // from the bin folder

// A path that exists as anything at all; a broken link or a loop exists for no one.
bool exists(const std::string& path) {
    // With an error code the query reports failure as false instead of throwing.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// An empty folder stays empty, as a slash alone would name the root.
std::string with_slash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace

std::string shipped_data_folder() {
    std::string program = platform::module_file_name();
    const std::size_t slash = program.rfind('/');
    // The slash is kept: "/opt/x/bin/avilowin" gives "/opt/x/bin/", and the installed data is then
    // "/opt/x/bin/../share/avilowin/".
    const std::string own_folder = slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
    if (exists(own_folder + settings_name)) {
        return own_folder;
    }
    return own_folder + installed_data;
}

std::vector<std::string> settings_file_paths() {
    std::vector<std::string> paths;
    // An empty folder is skipped, since it would leave a path relative to the current folder.
    if (const std::string home = platform::xdg_config_home(); !home.empty()) {
        paths.push_back(with_slash(home) + "avilowin/" + settings_name);
    }
    for (const std::string& folder : platform::xdg_config_dirs()) {
        paths.push_back(with_slash(folder) + "avilowin/" + settings_name);
    }
    paths.push_back(shipped_data_folder() + settings_name);
    return paths;
}

std::vector<std::string> plane_folders() {
    std::vector<std::string> folders;
    if (const std::string data = platform::xdg_data_home(); !data.empty()) {
        folders.push_back(with_slash(data) + "avilowin/planes/");
    }
    folders.push_back(shipped_data_folder());
    return folders;
}

std::string find_plane_file(const std::string& name) {
    if (name.empty() || name.front() == '/' || exists(name)) {
        return name;
    }
    // The first hit wins, so a user's plane hides a shipped one of the same name.
    for (const std::string& folder : plane_folders()) {
        if (exists(folder + name)) {
            return folder + name;
        }
    }
    return name;
}

std::vector<std::string> plane_file_places(const std::string& name) {
    std::vector<std::string> places{plane_file_full_path(name)};
    // The same test as in find_plane_file(), turned round; the two must change together.
    if (!name.empty() && name.front() != '/' && !exists(name)) {
        for (const std::string& folder : plane_folders()) {
            places.push_back(folder + name);
        }
    }
    return places;
}

}  // namespace avilo
