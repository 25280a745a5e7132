#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace avilo::testing {

// Guards of what a test changes for the whole process. Each puts back what it found when it goes,
// also when a failed ASSERT returns from the test early, so that the next test starts as the
// first did.

// Sets the environment variables for the guard's life; a variable that was not set is unset again.
class ScopedVariables {
public:
    explicit ScopedVariables(const std::vector<std::pair<const char*, std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            old_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
            ::setenv(name, value.c_str(), 1);
        }
    }
    ~ScopedVariables() {
        for (auto it = old_.rbegin(); it != old_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first, it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first);
            }
        }
    }
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> old_;
};

// Limits the size of every file the process writes to the given bytes, standing in for a full
// disk, with SIGXFSZ ignored so that a write past the limit fails with EFBIG rather than ending
// the process. The limit goes before the signal's handling is put back, so that no write meets
// the limit with the signal's default in force.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(std::uintmax_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &old_action_);
        if (::getrlimit(RLIMIT_FSIZE, &old_limit_) != 0) {
            return;
        }
        rlimit limited = old_limit_;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        in_force_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~ScopedFileSizeLimit() {
        if (in_force_) {
            ::setrlimit(RLIMIT_FSIZE, &old_limit_);
        }
        ::sigaction(SIGXFSZ, &old_action_, nullptr);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // Whether the limit could be set (it cannot be raised above the hard limit).
    bool in_force() const { return in_force_; }

private:
    struct sigaction old_action_ {};
    rlimit old_limit_{};
    bool in_force_ = false;
};

}  // namespace avilo::testing
