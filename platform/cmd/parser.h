// The command line as COMMAND.COM reads it: pipe segments with their
// redirections, the command word that ends at the first character that
// cannot belong to a file name, and the split of a tail into arguments and
// switches (parse_invocation in command.h).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cmd {

// DOS keeps 127 characters of a command line: a longer typed or handed
// line is refused, a longer batch line cut.
constexpr std::size_t kMaxLineLength = 127;

struct OutputRedirect {
    std::string target;  // as typed
    bool append = false;
};

// One command of a pipeline: its text with the redirections taken out.
struct Segment {
    std::string text;
    std::optional<std::string> input;     // < target
    std::optional<OutputRedirect> output;  // > or >> target
};

struct ParsedLine {
    std::vector<Segment> segments;
    bool syntax_error = false;  // a redirection without a target, an empty pipe stage
};

// Splits at "|" and takes out "<", ">" and ">>" with their targets.
// Characters between double quotes are plain text (an unbalanced quote
// runs to the end of the line).
ParsedLine parse_line(std::string_view line);

struct CommandWord {
    std::string word;  // as typed, "CD" of "CD\QUINTREL", "C:\DOS\FORMAT" of a path
    std::string tail;  // the rest, as typed
};
// Leading blanks and separators are skipped; the word ends at a blank, a
// tab, "/", ",", ";", "=", "+", "\"", "[" or "]". A built-in name directly
// followed by "\" or "." ("CD\X", "CD..", "ECHO.") is split there by the
// caller (split_builtin_prefix), since only it knows the built-in names.
CommandWord split_command_word(std::string_view text);

// Separators between arguments: blank, tab, ",", ";", "=".
bool is_separator(char c);
std::string trim(std::string_view text);
std::string upper(std::string_view text);
// Removes one pair of enclosing double quotes, if there is one.
std::string unquote(std::string_view text);

// "X:" or "X:\" alone: the drive letter, upper case.
std::optional<char> drive_change_letter(std::string_view word);

// The device named by a redirection target ("NUL", "con", "LPT1.TXT",
// "C:\X\NUL"), or nothing for a file.
enum class Device { Nul, Con, Prn, Aux };
std::optional<Device> device_name(std::string_view target);

}  // namespace cmd
