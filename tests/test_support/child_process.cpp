/*
 * Starts a program with a chosen folder, environment, streams and signal setup, then polls,
 * signals or waits for it. The pid is stored only when the spawn succeeds, and the other methods
 * do nothing to a child that never started. Whichever of running and wait reaps the child sets
 * ended_ and status_; after that the system may give the pid to another process, so ended_ must be
 * checked before any kill or waitpid.
 */
#include "test_support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace avilo::testing {
namespace {

// A death by signal is reported as shells do it, as 128 plus the number: SIGKILL is 9 and gives
// 137.
int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// This process's environment with the given NAME=VALUE entries added or put in place.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        const std::size_t name = equals == nullptr ? std::strlen(*entry) : static_cast<std::size_t>(equals - *entry);
        bool changed = false;
        for (const std::string& change : changes) {
            // The '=' must follow right after the name, so a change PATHX=1 leaves PATH in place.
            changed = changed || (change.size() > name && change.compare(0, name, *entry, name) == 0 && change[name] == '=');
        }
        if (!changed) {
            entries.emplace_back(*entry);
        }
    }
    entries.insert(entries.end(), changes.begin(), changes.end());
    return entries;
}

// The list points into the strings of words, which must outlive it unchanged; the null at the end
// is how the spawned program finds the end of its arguments and environment.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> list;
    for (std::string& word : words) {
        list.push_back(word.data());
    }
    list.push_back(nullptr);
    return list;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> words, const ChildOptions& options) {
    std::vector<std::string> environment = environment_with(options.environment);
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out the actions in the order they are added, so relative output paths
    // below are opened from this folder.
    if (!options.folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The pipe wins over out_path. This process's own copy of the descriptor stays open, and a
    // reader sees no end of file until all copies of the write end are closed.
    if (options.out_pipe >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.out_pipe, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                         options.out_path.empty() ? "/dev/null" : options.out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     options.err_path.empty() ? "/dev/null" : options.err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    // An ignored signal stays ignored in a spawned program, so these go back to their default;
    // otherwise a test run started with SIGINT ignored would have children that SIGINT cannot end.
    for (const int number : {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGXFSZ}) {
        sigaddset(&signals, number);
    }
    posix_spawnattr_setsigdefault(&attributes, &signals);
    // The same set now serves as the mask, which replaces the inherited one. With SIGPIPE blocked,
    // a write to a closed pipe fails with an error and does not end the child.
    sigemptyset(&signals);
    if (options.sigpipe_blocked) {
        sigaddset(&signals, SIGPIPE);
    }
    posix_spawnattr_setsigmask(&attributes, &signals);
    // Without these flags the two sets above would have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0) {
        pid_ = pid;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (running()) {
        kill(pid_, SIGKILL);
        wait();
    }
}

bool ChildProcess::running() {
    if (pid_ <= 0 || ended_) {
        return false;
    }
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    // 0 means the child still runs. An error also counts as ended, with status -1, so that a
    // polling loop stops.
    if (ended != 0) {
        ended_ = true;
        status_ = ended == pid_ ? exit_status(status) : -1;
    }
    return !ended_;
}

void ChildProcess::signal(int number) const {
    if (pid_ > 0 && !ended_) {
        kill(pid_, number);
    }
}

int ChildProcess::wait(int seconds) {
    if (pid_ <= 0 || ended_) {
        return status_;
    }
    int status = 0;
    if (seconds <= 0) {
        ended_ = true;
        status_ = waitpid(pid_, &status, 0) == pid_ ? exit_status(status) : -1;
        return status_;
    }
    // The condition itself reaps the child through running, so status_ is already set here.
    if (holds_within(seconds, [this] { return !running(); })) {
        return status_;
    }
    // Out of time: the child is killed and reaped, and -1 stands for the timeout in place of the
    // 137 of a SIGKILL.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    ended_ = true;
    status_ = -1;
    return status_;
}

bool holds_within(int seconds, const std::function<bool()>& condition) {
    const timespec pause{0, 10'000'000};
    // The condition is tested before the time, so it runs at least once even with 0 seconds; 2
    // seconds allow 200 pauses and 201 tests. Only the pauses are counted, so a slow condition
    // lengthens the real wait.
    for (long long waited_ms = 0; !condition(); waited_ms += 10) {
        if (waited_ms >= seconds * 1000LL) {
            return false;
        }
        nanosleep(&pause, nullptr);
    }
    return true;
}

}  // namespace avilo::testing
