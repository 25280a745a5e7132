#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace avilo::testing {

// How a child process is started.
struct ChildOptions {
    std::string folder;                    // its working folder; empty: this process's own
    std::vector<std::string> environment;  // NAME=VALUE, each added to this process's environment or replacing it
    std::string out_path;                  // standard output into this file, unless out_pipe is given
    int out_pipe = -1;                     // a pipe's writing end for standard output
    std::string err_path;                  // standard error into this file; empty: /dev/null
    bool sigpipe_blocked = false;          // SIGPIPE blocked, as a parent may leave it
};

// A program that a test starts and watches while it runs, then signals or waits for; a name
// without a slash is looked up in PATH. Standard input reads /dev/null. The child starts with
// SIGHUP, SIGINT, SIGPIPE, SIGTERM and SIGXFSZ at their default actions, whatever this process
// does with them, so that what a test sees of a signal is the program's own doing.
class ChildProcess {
public:
    ChildProcess(std::vector<std::string> words, const ChildOptions& options);
    ~ChildProcess();  // a child still running is killed and waited for
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running();
    void signal(int number) const;
    // The exit code, 128 + the signal's number when a signal ended it, or -1 when it did not start
    // or had not ended after `seconds` (from 1; 0 waits as long as it takes), when it is killed.
    int wait(int seconds = 0);

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;  // once it has ended
};

// Whether the condition comes to hold within `seconds`: it is looked at every 10 ms, so that a
// test watching a child goes on as soon as the child has got there.
bool holds_within(int seconds, const std::function<bool()>& condition);

}  // namespace avilo::testing
