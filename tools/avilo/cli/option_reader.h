#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace avilo::tool {

// One option of a command: its name as written on the command line, and what it does with its
// value (an option without one is read with an empty value). The reader returns the one-line
// reason when the value is wrong.
struct OptionReader {
    const char* name;
    bool takes_value;
    std::function<std::optional<std::string>(std::string_view value)> read;
};

// The value readers that the commands' options are built on.
OptionReader text_option(const char* name, std::string& out, bool* given = nullptr);
OptionReader flag_option(const char* name, bool& out);
// A whole number from 0 to 4294967295.
OptionReader count_option(const char* name, std::uint32_t& out, bool* given = nullptr);
// A whole number from 1 to 4294967295.
OptionReader positive_count_option(const char* name, std::uint32_t& out, bool* given = nullptr);
// One of two words; out is whether it was the first.
OptionReader choice_option(const char* name, const char* first, const char* second, bool& out,
                           bool* given = nullptr);
// WIDTHxHEIGHT, each a picture side.
OptionReader size_option(const char* name, int& width, int& height);

// Reads the words after a command's name into its options, in their order: "--name value",
// "--name=value", or a flag alone. The words that are no option go to operands where the
// command takes them. Returns the one-line reason when a word is wrong.
std::optional<std::string> read_options(std::span<const std::string_view> words, const char* command_name,
                                        std::span<const OptionReader> options,
                                        std::vector<std::string>* operands = nullptr);

// The one FILE of a command that takes nothing else; needs is the reason when the words are not
// one file.
std::optional<std::string> read_one_file(std::span<const std::string_view> words, const char* needs,
                                         std::string& file);

// Whether some command of the tool has an option of this name, so that an option of another
// command is told from a word that none knows. Defined by the command line, which knows them all.
bool is_tool_option(std::string_view name);

}  // namespace avilo::tool
