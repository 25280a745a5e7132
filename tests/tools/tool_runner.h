#pragma once

#include <string>
#include <vector>

namespace avilo::testing {

// What one run of the avilo executable gave.
struct ToolRun {
    int exit_status;  // the exit code, 128 + signal number when it was killed, or -1 when it
                      // could not be started or did not end in the time allowed
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
};

// How a run's standard output is taken and how long the run may take.
struct RunOptions {
    long long read_out = -1;       // from 0: standard output is a pipe whose reader takes this
                                   // many bytes and then closes it; otherwise a file, all kept
    bool sigpipe_blocked = false;  // the tool starts with SIGPIPE blocked, as a parent may leave
                                   // it (run_avilo only: the shell unblocks every signal)
    int seconds = 0;               // from 1: killed after this long, exit status -1
};

// Runs the built avilo executable with these arguments, from the source folder, so relative
// paths such as data/glider.pla and tests/tools/scripts/... name the checked-in files. Standard
// input reads /dev/null.
ToolRun run_avilo(const std::vector<std::string>& arguments, const RunOptions& options = {});

// Runs a command line with /bin/sh in the same way, the word avilo in it calling the built
// executable; what the command sends elsewhere is not kept.
ToolRun run_shell(const std::string& line, const RunOptions& options = {});

// The source folder and the executable, as the build gives them.
std::string source_path(const std::string& relative);

// Writes text into a new temporary file and returns its path; the caller removes it.
std::string write_temporary_file(const std::string& text);

// Temporary files written for one test, removed when it ends.
class TemporaryFiles {
public:
    TemporaryFiles() = default;
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;
    ~TemporaryFiles();
    std::string write(const std::string& text);  // as write_temporary_file

private:
    std::vector<std::string> paths_;
};

// stem, this process's number and suffix: a name of its own for each test run, so that runs of
// the suite side by side on one machine never write or remove each other's files.
std::string unique_temporary_name(const std::string& stem, const std::string& suffix);

// The whole content of a file, or an empty text when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace avilo::testing
