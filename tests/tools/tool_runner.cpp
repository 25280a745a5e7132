#include "tool_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace avilo::testing {
namespace {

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

// The exit status of the child, killed once `seconds` have passed (0: waits as long as it takes).
int wait_for(pid_t pid, int seconds) {
    int status = 0;
    if (seconds <= 0) {
        return waitpid(pid, &status, 0) == pid ? status : -1;
    }
    const timespec pause{0, 10'000'000};
    for (long long waited_ms = 0; waited_ms < seconds * 1000LL; waited_ms += 10) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            return status;
        }
        if (ended < 0) {
            return -1;
        }
        nanosleep(&pause, nullptr);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Starts the program from the source folder with standard input from /dev/null, standard
// error into err_path and standard output into out_pipe or, without one (-1), into out_path.
// Returns its process id, or -1.
pid_t spawn(std::vector<std::string> words, int out_pipe, bool sigpipe_blocked, const std::string& out_path,
            const std::string& err_path) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, AVILO_SOURCE_DIR);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out_pipe >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out_pipe, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_TRUNC, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_TRUNC, 0);
    // The child starts with SIGPIPE at its default action, whatever this process does with it,
    // and blocked only when asked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    if (!sigpipe_blocked) {
        sigemptyset(&signals);
    }
    posix_spawnattr_setsigmask(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

ToolRun run(std::vector<std::string> words, const RunOptions& options) {
    const bool piped = options.read_out >= 0;
    int ends[2] = {-1, -1};
    if (piped && pipe2(ends, O_CLOEXEC) != 0) {
        return ToolRun{-1, {}, {}};
    }
    const std::string out_path = temporary_file();
    const std::string err_path = temporary_file();
    const pid_t pid = spawn(std::move(words), ends[1], options.sigpipe_blocked, out_path, err_path);
    ToolRun result{-1, {}, {}};
    if (piped) {
        close(ends[1]);
        if (pid > 0) {
            result.out = read_some(ends[0], options.read_out);
        }
        close(ends[0]);
    }
    if (pid > 0) {
        const int status = wait_for(pid, options.seconds);
        if (status != -1) {
            result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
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

}  // namespace avilo::testing
