#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {

inline bool have_program(const char* name) { return run_shell(std::string("command -v ") + name).exit_status == 0; }

// A test of avilo render's files: a folder of its own for them, emptied at the end.
class RenderFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        char folder[] = "/tmp/avilo_render_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        // Qt warns on standard error when it has no runtime folder; the tool's own standard
        // error is what these tests read.
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        // Under LeakSanitizer the tool would list the suppressions it used (fontconfig's) there
        // too; a leak it finds is still reported and still fails the run.
        if (const char* leaks = std::getenv("LSAN_OPTIONS")) {
            setenv("LSAN_OPTIONS", (std::string(leaks) + ":print_suppressions=0").c_str(), 1);
        }
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    // The names of the regular files in the test's folder, sorted: the runtime files Qt may put
    // there are not regular files.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Whether a regular file whose name starts with prefix holds some bytes.
    bool part_written(const std::string& prefix) const {
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && entry.is_regular_file() && entry.file_size() > 0) {
                return true;
            }
        }
        return false;
    }

    std::string folder_;
};

}  // namespace avilo::testing
