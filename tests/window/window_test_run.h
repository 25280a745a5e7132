#pragma once

#include <mutex>
#include <string>

#include "platform/services.h"
#include "test_support/platform_doubles.h"

namespace avilo::testing {

// The program's debug texts as a window test collects them: installed as the debug output, it
// keeps everything written since the last clear, from any thread.
class DebugTexts {
public:
    static void record(const char* text) {
        const std::lock_guard<std::mutex> lock(mutex());
        texts() += text;
    }
    static std::string recorded() {
        const std::lock_guard<std::mutex> lock(mutex());
        return texts();
    }
    static void clear() {
        const std::lock_guard<std::mutex> lock(mutex());
        texts().clear();
    }

private:
    static std::mutex& mutex() {
        static std::mutex guard;
        return guard;
    }
    static std::string& texts() {
        static std::string kept;
        return kept;
    }
};

// The program's state as at its start, with the services that a window needs before it is made
// and its debug texts collected afresh.
inline void fresh_window_run(platform::QuestionBox& question, platform::PeriodicTimer& timer) {
    reset_program_state();
    DebugTexts::clear();
    platform::Services& s = platform::services();
    s.debug_output = DebugTexts::record;
    s.question = &question;
    s.timer = &timer;
}

}  // namespace avilo::testing
