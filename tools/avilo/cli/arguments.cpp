/*
 * Reads a whole command line into one Arguments value, or gives the reason why it cannot. The
 * first word picks the command; check and plane read their few words on the spot, while fly,
 * render, report and plot share one loop driven by a table of options. That loop looks each word
 * up, asks whether the option belongs to the command, fetches its value and stores it. Rules that
 * join several options are checked after the last word, so options may come in any order. The
 * first error ends the reading, and the arguments are then only partly filled.
 */
#include "cli/arguments.h"

#include <string_view>
#include <vector>

#include "app/flight_record.h"
#include "cli/argument_values.h"
#include "render/video_encoder.h"

namespace avilo::tool {
namespace {

enum class Option { plane, ticks, moves, every, input, controls, scene, weather, page_flip, size, out, period, compare,
                    with_default, csv, record, video, tick };

// One row holds what the shared loop must know before it stores an option: its spelling, whether a
// value follows, and whether fly and render accept it.
struct OptionRule {
    const char* name;  // as written on the command line
    Option option;
    bool takes_value;
    bool for_fly;
    bool for_render;
};

// Options with false in both of the last columns, such as --compare and --csv, are accepted
// through belongs_to, which names the options of plot and report itself. A new option for those
// two commands needs an entry there as well as a row here.
constexpr OptionRule option_rules[] = {
    {"--plane", Option::plane, true, true, true},
    {"--ticks", Option::ticks, true, true, true},
    {"--moves", Option::moves, true, true, true},
    {"--every", Option::every, true, true, false},
    {"--input", Option::input, true, true, true},
    {"--controls", Option::controls, true, true, true},
    {"--scene", Option::scene, false, true, false},
    {"--weather", Option::weather, true, false, true},
    {"--page-flip", Option::page_flip, true, false, true},
    {"--size", Option::size, true, false, true},
    {"--out", Option::out, true, false, true},
    {"--period", Option::period, true, false, true},
    {"--compare", Option::compare, true, false, false},
    {"--with-default", Option::with_default, false, false, false},
    {"--csv", Option::csv, false, false, false},
    {"--record", Option::record, true, true, false},
    {"--video", Option::video, true, false, true},
    {"--tick", Option::tick, true, false, true},
};

// The commands for plane-file authors take some of the options of fly and render, and their own.
bool belongs_to(const OptionRule& rule, Command command) {
    switch (command) {
        case Command::fly: return rule.for_fly;
        case Command::render: return rule.for_render;
        case Command::plot:
            return rule.option == Option::plane || rule.option == Option::ticks || rule.option == Option::moves ||
                   rule.option == Option::input || rule.option == Option::controls || rule.option == Option::size ||
                   rule.option == Option::out || rule.option == Option::period || rule.option == Option::compare;
        // There is no --plane here because report takes its plane files as plain words.
        case Command::report:
            return rule.option == Option::moves || rule.option == Option::period ||
                   rule.option == Option::with_default || rule.option == Option::csv;
        case Command::help:
        case Command::version:
        case Command::plane:
        case Command::check: return false;
    }
    // Every command is handled above, so this is reached only by a value outside the enumeration.
    // Leaving out a default case lets a compiler warn when a new command is not handled.
    return false;
}

// Compares whole names, so --tick and --ticks stay apart and no shortened spelling is accepted.
// The result points into the constant table and is null for an unknown name.
const OptionRule* find_rule(std::string_view name) {
    for (const OptionRule& rule : option_rules) {
        if (name == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

// Stores one option and returns a reason only when its value is wrong. An option given twice
// simply overwrites its earlier value. For options without a value the caller passes an empty
// text, which is not looked at.
std::optional<std::string> apply_option(const OptionRule& rule, std::string_view value, Arguments& arguments) {
    switch (rule.option) {
        case Option::plane:
            arguments.plane_file = value;
            arguments.has_plane_file = true;
            return std::nullopt;
        case Option::ticks:
        case Option::moves:
            // The number goes straight into the field, which may have changed even when the text
            // is refused; the reason returned here ends the reading.
            if (!parse_count(value, rule.option == Option::ticks ? arguments.ticks : arguments.moves)) {
                return std::string(rule.name) + " needs a whole number from 0 to 4294967295, not " + quoted(value);
            }
            (rule.option == Option::ticks ? arguments.ticks_given : arguments.moves_given) = true;
            return std::nullopt;
        case Option::every:
            if (value != "step" && value != "tick") {
                return "--every needs 'step' or 'tick', not " + quoted(value);
            }
            // Only the two accepted words get this far, so anything but "step" means "tick".
            arguments.row_every_step = value == "step";
            return std::nullopt;
        case Option::input:
            arguments.input_file = value;
            return std::nullopt;
        case Option::controls:
            arguments.controls_file = value;
            arguments.has_controls_file = true;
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
        case Option::period:
        case Option::tick: {
            // Zero is refused for both. For --tick it would be taken for the value that stands for
            // the last tick flown, which is what leaving the option out already gives.
            std::uint32_t& count = rule.option == Option::period ? arguments.period_ms : arguments.out_tick;
            if (!parse_count(value, count) || count == 0) {
                return std::string(rule.name) + " needs a whole number from 1 to 4294967295, not " + quoted(value);
            }
            return std::nullopt;
        }
        case Option::compare:
            arguments.compare_file = value;
            arguments.has_compare_file = true;
            return std::nullopt;
        case Option::record:
            arguments.record_file = value;
            return std::nullopt;
        case Option::with_default:
        case Option::csv:
            (rule.option == Option::csv ? arguments.csv : arguments.with_default) = true;
            return std::nullopt;
        case Option::video:
            arguments.video_file = value;
            return std::nullopt;
    }
    return std::nullopt;
}

// What the video and the frame of one tick need of the other options of render.
std::optional<std::string> check_video(const Arguments& arguments) {
    // An out_tick of 0 means that --tick was not given, and then no picture file is asked for.
    if (arguments.out_tick != 0 && arguments.out_file.empty()) {
        return "--tick needs --out FILE.png";
    }
    // A recording has ticks of its own, known once it is read; render checks the tick then.
    if (arguments.ticks_given && arguments.out_tick > arguments.ticks) {
        // With --ticks 100, --tick 100 passes and --tick 101 is refused. Without --ticks the
        // default of 100 is not held against --tick.
        return "--tick " + std::to_string(arguments.out_tick) + " is beyond the last tick flown, " +
               std::to_string(arguments.ticks);
    }
    // The remaining limits are those of the video, so a render of a single picture may have odd
    // sides or no ticks at all.
    if (arguments.video_file.empty()) {
        return std::nullopt;
    }
    // H.264 keeps its colours at half the size in each direction (yuv420p), so the sides must be even.
    if (arguments.width % 2 != 0 || arguments.height % 2 != 0) {
        return "--video needs an even width and height, not " + std::to_string(arguments.width) + "x" +
               std::to_string(arguments.height);
    }
    if (arguments.ticks == 0) {
        return "--video needs --ticks of 1 or more";
    }
    if (arguments.period_ms > max_video_frame_period_ms) {
        return "--video needs --period of at most " + std::to_string(max_video_frame_period_ms) + ", not " +
               std::to_string(arguments.period_ms);
    }
    return std::nullopt;
}

// What a command needs beyond options that are each right on their own.
std::optional<std::string> check_command(const char* command_name, const Arguments& arguments) {
    // A view is enough, because the arguments outlive this call.
    const std::string_view out = arguments.out_file;
    switch (arguments.command) {
        case Command::render:
            // Either output will do, but --tick together with --video alone is still refused by
            // check_video, since it chooses the frame for --out.
            if (out.empty() && arguments.video_file.empty()) {
                return "render needs --out FILE.png";
            }
            if (auto reason = check_video(arguments)) {
                return reason;
            }
            break;
        case Command::plot:
            // The ending decides and its case matters, so "a.PNG" is refused. An empty name has
            // neither ending, which makes --out compulsory for plot.
            if (!out.ends_with(".svg") && !out.ends_with(".png")) {
                return "plot needs --out FILE.svg or --out FILE.png";
            }
            break;
        case Command::fly:
            // This has to come before the next check, which casts moves to a signed 32-bit number:
            // 3000000000 would turn negative there. Without --record neither limit applies.
            if (!arguments.record_file.empty() && arguments.moves > 2147483647u) {
                return "--record needs --moves of at most 2147483647, as moves_per_frame";
            }
            // Compares the ticks with the most allowed at this number of moves instead of
            // multiplying the two here, where a 32-bit product can wrap: 65536 times 65536 would
            // give 0.
            if (!arguments.record_file.empty() &&
                arguments.ticks > most_ticks_at(static_cast<std::int32_t>(arguments.moves))) {
                return "--record needs --ticks times --moves of at most " + std::to_string(most_recorded_steps) +
                       ", the flight steps a recording may fly";
            }
            break;
        case Command::report:
            // The built-in trainer fills a column of its own, so --with-default is enough without
            // a file.
            if (arguments.report_files.empty() && !arguments.with_default) {
                return "report needs a FILE or --with-default";
            }
            break;
        default: break;
    }
    // A step's time is the period shared out among the steps of a tick.
    if ((arguments.command == Command::plot || arguments.command == Command::report) && arguments.moves == 0) {
        return std::string(command_name) + " needs --moves of 1 or more";
    }
    return std::nullopt;
}

// Walks the words once, taking one or two of them per option. The command must already be set in
// arguments, because it decides which options are accepted and whether plain words are files.
std::optional<std::string> parse_options(const std::vector<std::string_view>& words, const char* command_name,
                                         Arguments& arguments) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        std::string_view name = word;
        std::optional<std::string_view> value;
        // Splits at the first equals sign, so "--out=a=b.svg" gives the value "a=b.svg". "--out="
        // gives an empty value that counts as present, and the next word is not taken. Words
        // without the two dashes stay whole, so a report file may have an equals sign in its name.
        if (std::size_t equals = word.find('='); word.starts_with("--") && equals != std::string_view::npos) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
        }
        const OptionRule* rule = find_rule(name);
        // Only report collects plain words, and it keeps their order. A word with a leading dash
        // is never taken for a file here, so a mistyped option is reported as unknown.
        if (rule == nullptr && arguments.command == Command::report && !word.starts_with("-")) {
            arguments.report_files.emplace_back(word);
            continue;
        }
        if (rule == nullptr) {
            return (word.starts_with("-") ? "unknown option " : "unexpected argument ") + quoted(word);
        }
        // Tested before the value is fetched, so a misplaced option is named as such even when its
        // value is missing.
        if (!belongs_to(*rule, arguments.command)) {
            return "option " + quoted(name) + " does not belong to '" + command_name + "'";
        }
        if (rule->takes_value && !value) {
            if (i + 1 == words.size()) {
                return "option " + quoted(name) + " needs a value";
            }
            // Takes the next word whatever it looks like: "--out --size" makes "--size" the file
            // name. Moving i on keeps the loop from reading that word again as an option.
            value = words[++i];
        }
        // Even "--csv=" is refused, since its empty value is still a value.
        if (!rule->takes_value && value) {
            return "option " + quoted(name) + " takes no value";
        }
        if (auto reason = apply_option(*rule, value.value_or(""), arguments)) {
            return reason;
        }
    }
    // Waits for all words, so "--tick 5 --out a.png" and the reverse order are judged alike.
    return check_command(command_name, arguments);
}

}  // namespace

std::optional<std::string> parse_arguments(int argc, const char* const* argv, Arguments& arguments) {
    // Starts from the defaults, so nothing the caller left in arguments survives.
    arguments = Arguments{};
    // The views point into argv, and argc has to be at least 1 for this range to be valid.
    std::vector<std::string_view> words(argv + 1, argv + argc);
    // A request for help wins wherever it stands, even behind a wrong option or in the place of an
    // option's value.
    for (std::string_view word : words) {
        if (word == "--help" || word == "-h") {
            arguments.command = Command::help;
            return std::nullopt;
        }
    }
    // Counts only as the sole word. With more words behind it, "--version" is read as a command
    // name and refused as unknown.
    if (words.size() == 1 && words.front() == "--version") {
        arguments.command = Command::version;
        return std::nullopt;
    }
    if (words.empty()) {
        return "no command given";
    }
    std::string_view command = words.front();
    words.erase(words.begin());
    if (command == "check") {
        arguments.command = Command::check;
        if (words.size() != 1) {
            return "check needs exactly one FILE, a flight recording";
        }
        if (words.front().starts_with("-")) {
            return "unknown option " + quoted(words.front());
        }
        arguments.input_file = words.front();
        return std::nullopt;
    }
    if (command == "plane") {
        arguments.command = Command::plane;
        // Accepted only in front of the file: "plane FILE --strict" leaves two words and is
        // refused below.
        if (!words.empty() && words.front() == "--strict") {
            arguments.strict = true;
            words.erase(words.begin());
        }
        if (words.size() != 1) {
            return "plane needs exactly one FILE";
        }
        if (words.front().starts_with("-")) {
            return "unknown option " + quoted(words.front());
        }
        arguments.plane_file = words.front();
        arguments.has_plane_file = true;
        return std::nullopt;
    }
    struct Named {
        const char* name;
        Command command;
    };
    for (const Named named : {Named{"fly", Command::fly}, Named{"render", Command::render},
                              Named{"report", Command::report}, Named{"plot", Command::plot}}) {
        if (command == named.name) {
            arguments.command = named.command;
            // Plot's own picture size has to be set before the options are read; set afterwards,
            // it would overwrite --size.
            if (named.command == Command::plot) {
                arguments.width = plot_width;
                arguments.height = plot_height;
            }
            return parse_options(words, named.name, arguments);
        }
    }
    return "unknown command " + quoted(command) + " (known: plane, fly, render, report, plot, check)";
}

}  // namespace avilo::tool
