/*
 * Checks which XDG folders follow from the environment by changing the process's own variables and
 * reading the folders back. An Environment object saves the variables when a test starts and
 * restores them when it goes out of scope, also after a failed ASSERT. It has to exist before the
 * first set(), or the changed values would be the ones put back.
 */
#include "platform/xdg_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace avilo::platform {
namespace {

// Sets the variables of one row and puts the old values back afterwards.
class Environment {
public:
    Environment() {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // Copied, as a later setenv may invalidate getenv's pointer; nullopt keeps an unset
            // variable apart from an empty one.
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~Environment() {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            set(names[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    static void set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // The destructor restores these and no others, so a variable that a test sets belongs here;
    // saved_ holds the old values at the same indexes.
    static constexpr const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                            "XDG_CONFIG_DIRS"};

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST(XdgFoldersTest, VariablesWhenAbsoluteElseTheDefaultsBelowHome) {
    struct Case {
        const char* name;
        const char* home;
        const char* config_home;
        const char* config_dirs;
        std::string expected_config, expected_data, expected_state;
        std::vector<std::string> expected_dirs;
    };
    // In the last row "rel::/abs:" splits at its colons into "rel", "", "/abs" and "", of which
    // only "/abs" is absolute and stays.
    const Case cases[] = {
        {"unset", "/home/pilot", nullptr, nullptr, "/home/pilot/.config", "/home/pilot/.local/share",
         "/home/pilot/.local/state", {"/etc/xdg"}},
        {"set", "/home/pilot", "/tmp/cfg", "/opt/xdg:/etc/xdg", "/tmp/cfg", "/home/pilot/.local/share",
         "/home/pilot/.local/state", {"/opt/xdg", "/etc/xdg"}},
        {"empty", "/home/pilot", "", "", "/home/pilot/.config", "/home/pilot/.local/share", "/home/pilot/.local/state",
         {"/etc/xdg"}},
        {"relative entries are ignored", "/home/pilot", "cfg", "rel::/abs:", "/home/pilot/.config",
         "/home/pilot/.local/share", "/home/pilot/.local/state", {"/abs"}},
    };
    const Environment environment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets all five variables, nullptr for unset, so nothing leaks in from the row
        // before or from the caller's environment.
        Environment::set("HOME", c.home);
        Environment::set("XDG_CONFIG_HOME", c.config_home);
        Environment::set("XDG_DATA_HOME", nullptr);
        Environment::set("XDG_STATE_HOME", nullptr);
        Environment::set("XDG_CONFIG_DIRS", c.config_dirs);
        EXPECT_EQ(xdg_config_home(), c.expected_config);
        EXPECT_EQ(xdg_data_home(), c.expected_data);
        EXPECT_EQ(xdg_state_home(), c.expected_state);
        EXPECT_EQ(xdg_config_dirs(), c.expected_dirs);
    }
}

TEST(XdgFoldersTest, WithoutAUsableHomeTheAccountsHomeFolder) {
    const Environment environment;
    Environment::set("XDG_CONFIG_HOME", nullptr);
    Environment::set("HOME", "relative/home");
    const std::string home = home_folder();
    // An ASSERT, since front() on an empty string is undefined.
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home.front(), '/');
    EXPECT_EQ(xdg_config_home(), home + "/.config");
}

}  // namespace
}  // namespace avilo::platform
