/*
 * A save reads the whole file into memory, sets the values in that text and replaces the file with
 * the result; a failed read ends it before anything is written.
 */
#include "window/user_settings_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "game/file_locations.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/xdg_folders.h"

namespace avilo {

std::string user_settings_path() {
    return platform::xdg_config_home().empty() ? std::string() : settings_file_paths().front();
}

// Appends to text without clearing it, so pass an empty string; after a failed read it may hold
// part of the file.
bool read_settings_text(const std::string& path, std::string& text, std::string& error) {
    int open_error = 0;
    std::FILE* const file = platform::open_regular_file(path.c_str(), open_error);
    if (file == nullptr) {
        if (open_error == ENOENT) {
            return true;
        }
        error = platform::open_error_text(open_error);
        return false;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    char chunk[16384];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, read);
    }
    // fread returns 0 at the end and on an error alike; without this check a half-read file would
    // be saved over the whole one.
    if (std::ferror(file) != 0) {
        error = "it cannot be read";
        return false;
    }
    return true;
}

bool save_settings_values(const std::string& path, std::string_view section, std::span<const platform::IniValue> values,
                          std::string& error) {
    std::string text;
    return read_settings_text(path, text, error) &&
           platform::write_file_atomically(path, platform::ini_with_values(text, section, values), error);
}

}  // namespace avilo
