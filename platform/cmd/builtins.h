// The table of built-in command words and the commands they run.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/cmd/command.h"

namespace cmd {

struct Builtin {
    std::string_view name;
    CommandFn run;  // null for the words the processor handles itself (IF, GOTO, ...)
};

// The built-in named by an upper-case word, or null.
const Builtin* find_builtin(std::string_view upper_word);

// A command word as COMMAND.COM takes it: a built-in name directly followed
// by "\" or "." is that built-in with the rest as its tail ("CD\X" is CD
// "\X", "CD.." is CD ".."). Returns the built-in and the tail.
struct BuiltinMatch {
    const Builtin* builtin = nullptr;
    std::string tail;
};
std::optional<BuiltinMatch> match_builtin(std::string_view word, std::string_view tail);

}  // namespace cmd
