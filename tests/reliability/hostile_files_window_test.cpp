// The real program, avilowin, under Qt's offscreen platform, started from a folder of its own
// that holds a copy of the binary, its settings file and its plane files, some of them hostile.
// Each run must reach "Start Application", keep running for a while (ticking, or waiting on the
// question about the default airplane), and be alive when the test ends it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "hostile_bytes.h"

extern char** environ;

namespace avilo {
namespace {

using namespace std::string_literals;

const std::string shipped_settings =
    "[config]\nweather=CLOUDY\npage_flip=NO\nplane_file=trner486.pla\nmoves_per_frame=1\nframe_period_ms=30\n";
const std::string trainer = "0.0035\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\nT\nF\n";

struct Case {
    const char* name;
    std::string settings;  // AviloWin.ini; empty: a folder of that name instead of a file
    std::string plane;     // trner486.pla; empty: no plane file at all
};

const Case cases[] = {
    {"shipped", shipped_settings, trainer},
    {"settings_binary", testing::bytes_0_to_255(), trainer},
    {"settings_a_directory", "", trainer},
    {"settings_page_flip_and_clear", "[config]\nweather=CLEAR\npage_flip=YES\nmoves_per_frame=1000\n", trainer},
    {"period_0", "[config]\nframe_period_ms=0\n", trainer},
    {"period_2147483647", "[config]\nframe_period_ms=2147483647\n", trainer},
    {"moves_minus_1", "[config]\nmoves_per_frame=-1\nframe_period_ms=1\n", trainer},
    {"plane_extreme_numbers", "[config]\nframe_period_ms=1\nmoves_per_frame=20\n",
     "1e308\n-0\nnan\ninf\n0x1p3\n-inf\n4.9e-324\nF\nF\n"},
    {"plane_huge_thrust", "[config]\nframe_period_ms=1\nmoves_per_frame=20\n", "1e30\n0\n1e-3\n0\n1e30\n1\n1e300\n"},
    {"plane_million_ones", shipped_settings, std::string(1 << 20, '1')},
    {"plane_all_zero", shipped_settings, "0\n0\n0\n0\n0\n0\n0\n0\n0\n"},
    {"plane_binary", shipped_settings, testing::bytes_0_to_255()},
    // The question about the default airplane is shown, and the program waits for the answer.
    {"plane_missing", shipped_settings, ""},
};

class HostileFilesWindowTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("avilo_rel_window_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(AVILOWIN, folder_ / "avilowin");
    }
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (err_fd_ >= 0) {
            ::close(err_fd_);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << content;
    }

    // Starts the copy in its folder, with standard error on a pipe.
    void start() {
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        // The debug texts, which the test waits for, are written when asked for.
        std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen", "QT_LOGGING_RULES=avilo.debug=true"};
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0 && std::string(*e).rfind("QT_LOGGING_RULES=", 0) != 0) {
                environment.emplace_back(*e);
            }
        }
        std::vector<char*> envp;
        for (std::string& e : environment) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        const std::string program = (folder_ / "avilowin").string();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_fds[1]);
        err_fd_ = pipe_fds[0];
        ASSERT_EQ(spawned, 0);
    }

    // Reads standard error until it holds `text` or the bound has passed; false when the
    // program's standard error ended (it is gone) or the bound passed without the text. An
    // empty text reads for the whole bound.
    bool read_until(const std::string& text, std::chrono::milliseconds bound) {
        const auto give_up = std::chrono::steady_clock::now() + bound;
        while (text.empty() || err_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return text.empty();
            }
            pollfd p{err_fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(err_fd_, buffer, sizeof buffer);
            if (got <= 0) {
                return false;
            }
            err_.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int err_fd_ = -1;
    std::string err_;
};

TEST_P(HostileFilesWindowTest, StartsAndKeepsRunningUntilEnded) {
    const Case& c = GetParam();
    if (c.settings.empty()) {
        std::filesystem::create_directory(folder_ / "AviloWin.ini");
    } else {
        write("AviloWin.ini", c.settings);
    }
    if (!c.plane.empty()) {
        write("trner486.pla", c.plane);
    }
    start();
    // Generous bounds: they only keep a broken start from hanging the suite.
    ASSERT_TRUE(read_until("Start Application\n", std::chrono::seconds(60))) << err_;
    // A second of running: ticks at the configured period, or the question waiting for an answer.
    // Whatever it writes meanwhile is kept, so a sanitizer's report shows in the failure.
    read_until("", std::chrono::milliseconds(1500));
    int status = 0;
    ASSERT_EQ(::waitpid(pid_, &status, WNOHANG), 0)
        << "avilowin ended by itself with status " << status << ":\n" << err_;
    EXPECT_EQ(err_.find("runtime error"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Sanitizer"), std::string::npos) << err_;
    ASSERT_EQ(::kill(pid_, SIGKILL), 0);
    ASSERT_EQ(::waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileFilesWindowTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace avilo
