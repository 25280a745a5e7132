/*
 * Builds the readers that commands list as their options, and runs a command's words through such
 * a list. Each reader pairs a name with a function that checks a value and stores it directly in
 * the caller's field. read_options finds the reader for a word, fetches the value and calls it,
 * stopping at the first reason returned. Commands that take a single file and no options use
 * read_one_file instead.
 */
#include "cli/option_reader.h"

#include "cli/argument_values.h"

namespace avilo::tool {

OptionReader text_option(const char* name, std::string& out, bool* given) {
    // The reader keeps a reference to out and the pointer given, so the options object must
    // outlive it and stay in place. This holds for all the readers built here. A null given means
    // that nobody needs to know whether the option was used.
    return {name, true, [&out, given](std::string_view value) -> std::optional<std::string> {
                out = value;
                if (given != nullptr) {
                    *given = true;
                }
                return std::nullopt;
            }};
}

OptionReader flag_option(const char* name, bool& out) {
    // The value is ignored, because read_options has already refused one for an option that takes
    // none.
    return {name, false, [&out](std::string_view) -> std::optional<std::string> {
                out = true;
                return std::nullopt;
            }};
}

OptionReader count_option(const char* name, std::uint32_t& out, bool* given) {
    return {name, true, [name, &out, given](std::string_view value) -> std::optional<std::string> {
                if (!parse_count(value, out)) {
                    return std::string(name) + " needs a whole number from 0 to 4294967295, not " + quoted(value);
                }
                if (given != nullptr) {
                    *given = true;
                }
                return std::nullopt;
            }};
}

OptionReader positive_count_option(const char* name, std::uint32_t& out, bool* given) {
    return {name, true, [name, &out, given](std::string_view value) -> std::optional<std::string> {
                // A refused 0 has already been written to out, so the field is of no use once a
                // reason is returned.
                if (!parse_count(value, out) || out == 0) {
                    return std::string(name) + " needs a whole number from 1 to 4294967295, not " + quoted(value);
                }
                if (given != nullptr) {
                    *given = true;
                }
                return std::nullopt;
            }};
}

OptionReader choice_option(const char* name, const char* first, const char* second, bool& out, bool* given) {
    return {name, true, [name, first, second, &out, given](std::string_view value) -> std::optional<std::string> {
                if (value != first && value != second) {
                    return std::string(name) + " needs " + quoted(first) + " or " + quoted(second) + ", not " +
                           quoted(value);
                }
                // True stands for the first word: with "step" and "tick" as the choices, "tick"
                // stores false.
                out = value == first;
                if (given != nullptr) {
                    *given = true;
                }
                return std::nullopt;
            }};
}

OptionReader size_option(const char* name, int& width, int& height) {
    return {name, true, [name, &width, &height](std::string_view value) -> std::optional<std::string> {
                // The width is stored before the height is read, so "800x0" changes both fields
                // and is then refused.
                if (!parse_size(value, width, height)) {
                    return std::string(name) + " needs WIDTHxHEIGHT, each from 1 to " +
                           std::to_string(max_picture_side) + ", not " + quoted(value);
                }
                return std::nullopt;
            }};
}

std::optional<std::string> read_options(std::span<const std::string_view> words, const char* command_name,
                                        std::span<const OptionReader> options, std::vector<std::string>* operands) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        std::string_view name = word;
        std::optional<std::string_view> value;
        if (std::size_t equals = word.find('='); word.starts_with("--") && equals != std::string_view::npos) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
        }
        const OptionReader* option = nullptr;
        for (const OptionReader& candidate : options) {
            // The search does not stop at a match, so if a list held the same name twice, the
            // later reader would be used.
            if (name == candidate.name) {
                option = &candidate;
            }
        }
        // A name that another command knows skips this block and gets the more helpful message
        // below. Plain words become operands only if the caller passed a vector for them; with
        // null they are unexpected.
        if (option == nullptr && !is_tool_option(name)) {
            if (operands != nullptr && !word.starts_with("-")) {
                operands->emplace_back(word);
                continue;
            }
            return (word.starts_with("-") ? "unknown option " : "unexpected argument ") + quoted(word);
        }
        if (option == nullptr) {
            return "option " + quoted(name) + " does not belong to '" + command_name + "'";
        }
        if (option->takes_value && !value) {
            if (i + 1 == words.size()) {
                return "option " + quoted(name) + " needs a value";
            }
            // The following word is the value even if it begins with dashes, and the loop must
            // step over it.
            value = words[++i];
        }
        if (!option->takes_value && value) {
            return "option " + quoted(name) + " takes no value";
        }
        // The empty text is passed only for options without a value; a missing value was refused
        // above.
        if (auto reason = option->read(value.value_or(""))) {
            return reason;
        }
    }
    return std::nullopt;
}

std::optional<std::string> read_one_file(std::span<const std::string_view> words, const char* needs,
                                         std::string& file) {
    if (words.size() != 1) {
        return needs;
    }
    // With one word allowed, a leading dash can only be a mistaken option, so a file of such a
    // name needs a path in front, as in "./-a".
    if (words.front().starts_with("-")) {
        return "unknown option " + quoted(words.front());
    }
    file = words.front();
    return std::nullopt;
}

}  // namespace avilo::tool
