#include "test_support/platform_doubles.h"

#include <cstdlib>
#include <string>

#include "platform/services.h"
#include "world/world.h"

namespace avilo::testing {
namespace {

#ifdef AVILO_TEST_HOME
// Each test program starts with the XDG folders in the build folder's test home, so that no
// test reads or writes the user's own settings, planes, controls or flights. The fuzz targets,
// which read only the files they are given, are built without one.
const bool test_home_in_use = [] {
    const std::string home = AVILO_TEST_HOME;
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (home + "/config_dirs").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    return true;
}();
#endif

}  // namespace

void ScriptedJoystick::get_caps(platform::JoystickCaps& out) {
    if (attached) {
        out = caps;
    }
}

int ScriptedJoystick::get_position(platform::JoystickPosition& out) {
    ++reads;
    if (!attached) {
        return 1;
    }
    out = position;
    return 0;
}

platform::Answer AnsweringQuestion::ask_yes_no(const char* asked_text, const char* asked_caption) {
    ++asked;
    text = asked_text;
    caption = asked_caption;
    detail.clear();
    return answer;
}

platform::Answer AnsweringQuestion::ask_yes_no_with_detail(const char* asked_text, const char* asked_caption,
                                                           const char* asked_detail) {
    ask_yes_no(asked_text, asked_caption);
    detail = asked_detail;
    return answer;
}

// The run's and the flight's records as the program starts them.
void reset_program_state() {
    platform::services() = platform::Services{};
    world = World{};
}

}  // namespace avilo::testing
