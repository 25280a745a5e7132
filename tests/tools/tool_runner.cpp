/*
 * Starts the built executable, directly or through a shell, and gathers its exit status and both
 * output streams into one result. Both entry points only build the word list; the shared runner
 * makes the temporary files, starts the child, drains the pipe if there is one, waits, and then
 * reads the files back and removes them. Standard error goes through a file, so only standard
 * output can need reading while the child runs.
 */
#include "tool_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/child_process.h"

namespace avilo::testing {
namespace {

// mkstemp creates the file as well as naming it, so the name stays taken after the descriptor is
// closed and others can open it by path.
std::string temporary_file() {
    char name[] = "/tmp/avilo_tool_test_XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) {
        close(fd);
    }
    return name;
}


// Reads up to `count` bytes from the descriptor, fewer when it ends first.
std::string read_some(int fd, long long count) {
    std::string text;
    char buffer[4096];
    while (static_cast<long long>(text.size()) < count) {
        const long long wanted = count - static_cast<long long>(text.size());
        // For a count of 5000 the first read asks for 4096 bytes and, if it gets them all, the
        // next asks for 904, so nothing past the count is taken.
        const ssize_t got = read(fd, buffer, wanted < 4096 ? static_cast<std::size_t>(wanted) : sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Runs the program from the source folder with standard error into a file and standard output
// into a pipe that is read as asked, or into a file.
ToolRun run(std::vector<std::string> words, const RunOptions& options) {
    // Zero still means a pipe: nothing is read and the reading end closes at once.
    const bool piped = options.read_out >= 0;
    int ends[2] = {-1, -1};
    // Close-on-exec keeps the executed program from holding a reading end of its own, which would
    // hide from it that the reader has gone.
    if (piped && pipe2(ends, O_CLOEXEC) != 0) {
        return ToolRun{-1, {}, {}};
    }
    const std::string out_path = temporary_file();
    const std::string err_path = temporary_file();
    ToolRun result{-1, {}, {}};
    {
        ChildProcess child(std::move(words),
                           ChildOptions{AVILO_SOURCE_DIR, {}, out_path, ends[1], err_path, options.sigpipe_blocked});
        if (piped) {
            // While this copy of the writing end is open, read_some would never see the end of the
            // output.
            close(ends[1]);
            if (child.started()) {
                result.out = read_some(ends[0], options.read_out);
            }
            // Closed before the wait, so that a child with more to write meets a broken pipe
            // instead of blocking on a full one.
            close(ends[0]);
        }
        result.exit_status = child.wait(options.seconds);
    }
    if (!piped) {
        result.out = read_file(out_path);
    }
    result.err = read_file(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return result;
}

}  // namespace

std::string write_temporary_file(const std::string& text) {
    std::string path = temporary_file();
    // The unnamed stream is destroyed at the end of this statement, which flushes the text before
    // the path is handed out.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TemporaryFiles::~TemporaryFiles() {
    for (const std::string& path : paths_) {
        std::remove(path.c_str());
    }
}

std::string TemporaryFiles::write(const std::string& text) {
    paths_.push_back(write_temporary_file(text));
    return paths_.back();
}

std::string source_path(const std::string& relative) { return std::string(AVILO_SOURCE_DIR) + "/" + relative; }

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ToolRun run_avilo(const std::vector<std::string>& arguments, const RunOptions& options) {
    std::vector<std::string> words{AVILO_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run(std::move(words), options);
}

ToolRun run_shell(const std::string& line, const RunOptions& options) {
    // A shell function rather than the path, so that the command reads as it would be typed.
    const std::string tool = std::string("avilo() { '") + AVILO_TOOL + "' \"$@\"; }\n";
    return run({"/bin/sh", "-c", tool + line}, options);
}

std::string unique_temporary_name(const std::string& stem, const std::string& suffix) {
    return stem + "_" + std::to_string(getpid()) + suffix;
}

}  // namespace avilo::testing
