#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/settings.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

// `avilo --help` and the man page avilo(6) say the same in two forms. The test compares them by
// their words, not their layout: the commands, the options each command's synopsis shows, the
// options listed one by one, and the events of an input script.

using Words = std::set<std::string>;
using Synopses = std::map<std::string, Words>;  // each command's options, by the command's name

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::size_t indent_of(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

// Every match of the pattern's first group (or of the whole pattern, when it has no group).
Words matches(const std::string& text, const std::string& pattern) {
    const std::regex expression(pattern);
    Words words;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
        words.insert((*it)[it->size() > 1 ? 1 : 0].str());
    }
    return words;
}

// Options as they are named, `--plane` or `-h`; `-32768` is a number, and `lift-off` a word.
Words option_words(const std::string& text) { return matches(text, R"((?:^|[^A-Za-z0-9-])(--?[a-z][a-z-]*))"); }

// The lower-case words of an input script's events (`key`, `plug`, `gamepad`); their values
// are written in capitals.
Words event_words(const std::string& text) { return matches(text, R"(\b[a-z]+\b)"); }

// A usage line's entry: the text before the gap of two or more blanks that starts its description.
std::string usage_entry(const std::string& line) {
    const std::string text = line.substr(indent_of(line));
    return text.substr(0, text.find("  "));
}

// The lines of the usage text under a heading ("Commands:"), up to the next line without indent.
std::vector<std::string> usage_section(const std::string& usage, const std::string& heading) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : lines_of(usage)) {
        if (!line.empty() && line.front() != ' ') {
            inside = line.rfind(heading, 0) == 0;
        } else if (inside && !line.empty()) {
            section.push_back(line);
        }
    }
    return section;
}

// The text that the man page's reader sees, roughly: font changes and quotes gone, `\-` a minus,
// and each request's name (`.BI`, `.TP`) left out.
std::string man_text(const std::string& line) {
    std::string text = std::regex_replace(line, std::regex(R"(\\f[RBIP])"), "");
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    text = std::regex_replace(text, std::regex("\""), "");
    if (!text.empty() && text.front() == '.') {
        const std::size_t blank = text.find(' ');
        text = blank == std::string::npos ? "" : text.substr(blank + 1);
    }
    return text;
}

// The lines of the man page's section `.SH NAME`, each as its reader sees it; a request without
// text (`.TP`, `.br`) is kept as its name, so that callers can tell where entries begin.
std::vector<std::string> man_section(const std::string& page, const std::string& name) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : lines_of(page)) {
        if (line.rfind(".SH ", 0) == 0) {
            inside = line == ".SH " + name;
        } else if (inside) {
            section.push_back(line == ".TP" || line == ".br" || line == ".PP" ? line : man_text(line));
        }
    }
    return section;
}

// The usage's commands: "  avilo NAME ..." begins one, and lines indented further than the
// description's six blanks go on with it.
Synopses usage_synopses(const std::string& usage) {
    Synopses synopses;
    std::string command;
    for (const std::string& line : usage_section(usage, "Commands:")) {
        const std::size_t indent = indent_of(line);
        if (indent == 2 && line.rfind("  avilo ", 0) == 0) {
            std::istringstream words(line.substr(8));
            words >> command;
            const Words options = option_words(line);
            synopses[command].insert(options.begin(), options.end());
        } else if (indent > 6 && !command.empty()) {
            const Words options = option_words(line);
            synopses[command].insert(options.begin(), options.end());
        } else {
            command.clear();
        }
    }
    return synopses;
}

// The man page's synopsis: one command between two `.br`; the bare `avilo [--help|--version]`
// is left out, as the usage lists those two among its options.
Synopses man_synopses(const std::string& page) {
    Synopses synopses;
    std::string command;
    for (const std::string& line : man_section(page, "SYNOPSIS")) {
        if (line == ".br") {
            command.clear();
        } else if (command.empty() && line.rfind("avilo ", 0) == 0) {
            command = line.substr(6);
            synopses[command];
        } else if (!command.empty()) {
            const Words options = option_words(line);
            synopses[command].insert(options.begin(), options.end());
        }
    }
    return synopses;
}

// Each command, and each command followed by one of its options: "fly", "fly --plane", ...
Words synopsis_words(const Synopses& synopses) {
    Words words;
    for (const auto& [command, options] : synopses) {
        words.insert(command);
        for (const std::string& option : options) {
            words.insert(command + " " + option);
        }
    }
    return words;
}

// The words of each entry of a usage section: its lines indented by two blanks.
Words usage_entries(const std::string& usage, const std::string& heading, Words (*words_of)(const std::string&)) {
    Words words;
    for (const std::string& line : usage_section(usage, heading)) {
        if (indent_of(line) == 2) {
            const Words found = words_of(usage_entry(line));
            words.insert(found.begin(), found.end());
        }
    }
    return words;
}

// The words of each entry of a man section: the line after each `.TP`.
Words man_entries(const std::string& page, const std::string& name, Words (*words_of)(const std::string&)) {
    Words words;
    const std::vector<std::string> section = man_section(page, name);
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        if (section[i] == ".TP") {
            const Words found = words_of(section[i + 1]);
            words.insert(found.begin(), found.end());
        }
    }
    return words;
}

// The words of `words` that `in` lacks.
Words missing_from(const Words& in, const Words& words) {
    Words missing;
    for (const std::string& word : words) {
        if (in.count(word) == 0) {
            missing.insert(word);
        }
    }
    return missing;
}

TEST(UsageTest, HelpAndTheManPageNameTheSameCommandsOptionsAndEvents) {
    const ToolRun help = run_avilo({"--help"});
    ASSERT_EQ(help.exit_status, 0);
    const std::string page = read_file(source_path("docs/man/avilo.6.in"));
    ASSERT_FALSE(page.empty());

    struct Case {
        const char* name;
        Words usage;
        Words man;
    };
    const Case cases[] = {
        {"the commands and the options of each one's synopsis", synopsis_words(usage_synopses(help.out)),
         synopsis_words(man_synopses(page))},
        {"the options listed one by one", usage_entries(help.out, "Options:", option_words),
         man_entries(page, "OPTIONS", option_words)},
        {"the events of an input script", usage_entries(help.out, "Input script", event_words),
         man_entries(page, "INPUT SCRIPT", event_words)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.usage.size(), 6u);
        EXPECT_EQ(missing_from(c.man, c.usage), Words{}) << "named by avilo --help, not by avilo(6)";
        EXPECT_EQ(missing_from(c.usage, c.man), Words{}) << "named by avilo(6), not by avilo --help";
    }
}

// An option that stands for a setting says which, by the key the settings file and a
// recording's header spell it with: every word joined by underscores that `avilo --help` or
// avilo(6) writes is a key of flight_setting_keys or air_setting_keys.
TEST(UsageTest, TheSettingsItNamesAreKeysOfTheSettingsTable) {
    const ToolRun help = run_avilo({"--help"});
    ASSERT_EQ(help.exit_status, 0);
    const std::string page = read_file(source_path("docs/man/avilo.6.in"));
    Words keys;
    for (const SettingKey& key : flight_setting_keys) {
        keys.insert(key.name);
    }
    for (const AirSettingKey& key : air_setting_keys) {
        keys.insert(key.name);
    }
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {{"avilo --help", help.out}, {"avilo(6)", page}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Words named = matches(c.text, "[a-z]+(?:_[a-z]+)+");
        EXPECT_GE(named.size(), 2u) << "--moves and --period name their settings";
        EXPECT_EQ(missing_from(keys, named), Words{}) << "not a key of the settings table";
    }
}

}  // namespace
}  // namespace avilo::testing
