#pragma once

#include <string>
#include <vector>

namespace avilo::testing {

// What one run of the avilo executable gave.
struct ToolRun {
    int exit_status;  // the exit code, or 128 + signal number when it was killed
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
};

// Runs the built avilo executable with these arguments, from the source folder, so relative
// paths such as data/glider.pla and tests/tools/scripts/... name the checked-in files.
ToolRun run_avilo(const std::vector<std::string>& arguments);

// The source folder and the executable, as the build gives them.
std::string source_path(const std::string& relative);

// Writes text into a new temporary file and returns its path; the caller removes it.
std::string write_temporary_file(const std::string& text);

// The whole content of a file, or an empty text when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace avilo::testing
