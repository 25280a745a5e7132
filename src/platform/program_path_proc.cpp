/*
 * Finds the running executable through Linux's /proc/self/exe link; a failed read gives an empty
 * string.
 */
#include "platform/program_path.h"

#include <filesystem>
#include <system_error>

namespace avilo::platform {

std::string module_file_name() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

}  // namespace avilo::platform
