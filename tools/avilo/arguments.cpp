/*
 * Turns the command line into an Arguments value, returning nothing on success or a message for
 * the first thing wrong. The first word picks the command: plane reads its few words directly,
 * while fly and render share one option loop. That loop looks each name up in a table, checks it
 * against the command and hands its value on to be stored. On failure, Arguments may already hold
 * what the earlier words set.
 */
#include "arguments.h"

#include <string_view>
#include <vector>

#include "argument_values.h"

namespace avilo::tool {
namespace {

enum class Option { plane, ticks, moves, every, input, scene, weather, page_flip, size, out };

struct OptionRule {
    const char* name;  // as written on the command line
    Option option;
    bool takes_value;
    bool for_fly;
    bool for_render;
};

// An option must have a row here to be recognised. The last two flags say which command takes it:
// --every is for fly alone, --size for render alone.
constexpr OptionRule option_rules[] = {
    {"--plane", Option::plane, true, true, true},
    {"--ticks", Option::ticks, true, true, true},
    {"--moves", Option::moves, true, true, true},
    {"--every", Option::every, true, true, false},
    {"--input", Option::input, true, true, true},
    {"--scene", Option::scene, false, true, false},
    {"--weather", Option::weather, true, false, true},
    {"--page-flip", Option::page_flip, true, false, true},
    {"--size", Option::size, true, false, true},
    {"--out", Option::out, true, false, true},
};

const OptionRule* find_rule(std::string_view name) {
    for (const OptionRule& rule : option_rules) {
        if (name == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

// Stores one value, or returns the message that refuses it. A repeated option overwrites its
// earlier value, so "--weather a --weather b" leaves b.
std::optional<std::string> apply_option(const OptionRule& rule, std::string_view value, Arguments& arguments) {
    switch (rule.option) {
        case Option::plane:
            arguments.plane_file = value;
            arguments.has_plane_file = true;
            return std::nullopt;
        case Option::ticks:
        case Option::moves:
            // Both counts share this branch: the option picks the field to fill, and the rule's
            // name keeps the message right for either.
            if (!parse_count(value, rule.option == Option::ticks ? arguments.ticks : arguments.moves)) {
                return std::string(rule.name) + " needs a whole number from 0 to 4294967295, not " + quoted(value);
            }
            return std::nullopt;
        case Option::every:
            if (value != "step" && value != "tick") {
                return "--every needs 'step' or 'tick', not " + quoted(value);
            }
            arguments.row_every_step = value == "step";
            return std::nullopt;
        case Option::input:
            arguments.input_file = value;
            return std::nullopt;
        case Option::scene:
            arguments.scene = true;
            return std::nullopt;
        case Option::weather:
            arguments.weather = value;
            return std::nullopt;
        case Option::page_flip:
            if (value != "yes" && value != "no") {
                return "--page-flip needs 'yes' or 'no', not " + quoted(value);
            }
            arguments.page_flip = value == "yes";
            return std::nullopt;
        case Option::size: {
            if (!parse_size(value, arguments.width, arguments.height)) {
                return "--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(max_picture_side) + ", not " +
                       quoted(value);
            }
            return std::nullopt;
        }
        case Option::out:
            arguments.out_file = value;
            return std::nullopt;
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enum.
    return std::nullopt;
}

std::optional<std::string> parse_options(const std::vector<std::string_view>& words, const char* command_name,
                                         Arguments& arguments) {
    bool is_render = arguments.command == Command::render;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        std::string_view name = word;
        std::optional<std::string_view> value;
        // Splits at the first '=' only: "--out=a=b.png" gives the name --out and the value
        // a=b.png. "--out=" gives an empty value that still counts as given, so the next word is
        // not taken for it.
        if (std::size_t equals = word.find('='); word.starts_with("--") && equals != std::string_view::npos) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
        }
        const OptionRule* rule = find_rule(name);
        if (rule == nullptr) {
            return (word.starts_with("-") ? "unknown option " : "unexpected argument ") + quoted(word);
        }
        if (!(is_render ? rule->for_render : rule->for_fly)) {
            return "option " + quoted(name) + " does not belong to '" + command_name + "'";
        }
        if (rule->takes_value && !value) {
            if (i + 1 == words.size()) {
                return "option " + quoted(name) + " needs a value";
            }
            // The next word is taken whatever it looks like, so "--input --scene" reads --scene as
            // the file. Advancing i keeps it from being parsed again as an option.
            value = words[++i];
        }
        if (!rule->takes_value && value) {
            return "option " + quoted(name) + " takes no value";
        }
        // The empty fallback is reached only by an option that takes no value, and --scene, the
        // one such option, ignores it.
        if (auto reason = apply_option(*rule, value.value_or(""), arguments)) {
            return reason;
        }
    }
    // Checked after the loop because --out may stand anywhere among the options. An empty "--out="
    // is refused here too.
    if (is_render && arguments.out_file.empty()) {
        return "render needs --out FILE.png";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_arguments(int argc, const char* const* argv, Arguments& arguments) {
    arguments = Arguments{};
    // Views into argv, not copies. argc must be at least 1, as the program's name is skipped.
    std::vector<std::string_view> words(argv + 1, argv + argc);
    // Help wins wherever it stands, even where an option's value would be: "render --out -h" asks
    // for help. No other word is checked then.
    for (std::string_view word : words) {
        if (word == "--help" || word == "-h") {
            arguments.command = Command::help;
            return std::nullopt;
        }
    }
    if (words.empty()) {
        return "no command given";
    }
    std::string_view command = words.front();
    words.erase(words.begin());
    if (command == "plane") {
        arguments.command = Command::plane;
        // --strict counts only directly before the file. In "plane FILE --strict" two words
        // remain, and the count check below refuses them.
        if (!words.empty() && words.front() == "--strict") {
            arguments.strict = true;
            words.erase(words.begin());
        }
        if (words.size() != 1) {
            return "plane needs exactly one FILE";
        }
        // A lone word with a leading dash is reported as a mistyped option instead of being taken
        // as the file's name.
        if (words.front().starts_with("-")) {
            return "unknown option " + quoted(words.front());
        }
        arguments.plane_file = words.front();
        arguments.has_plane_file = true;
        return std::nullopt;
    }
    if (command == "fly" || command == "render") {
        arguments.command = command == "fly" ? Command::fly : Command::render;
        return parse_options(words, command == "fly" ? "fly" : "render", arguments);
    }
    return "unknown command " + quoted(command) + " (known: plane, fly, render)";
}

}  // namespace avilo::tool
