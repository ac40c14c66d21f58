// The table of built-in command words and the commands they run, with what
// each accepts: its switches (with or without a value) and how many
// arguments, checked once before it runs so that a command starts with an
// invocation it can take. Every command is a row, the flow of control (CALL,
// EXIT, FOR, GOTO, IF, SHIFT) too.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/cmd/command.h"
#include "platform/cmd/messages.h"

namespace cmd {

// What a built-in accepts. A command that reads its tail as text (ECHO,
// TIME, LABEL, IF, ...) takes any invocation.
struct Syntax {
    static constexpr int kAny = 1000;
    bool checked = false;
    std::string_view switches;  // the letters of the switches it knows ("/V")
    std::string_view valued;    // the letters of those that carry a value ("/+12")
    int min_args = 0;
    int max_args = kAny;
    // DOS's messages, command by command: an argument missing, one too
    // many, a switch it does not know.
    std::string_view too_few;
    std::string_view too_many;
    std::string_view bad_switch = msg::kInvalidParameter;
    // A program that reads its line from the left (FIND) reports a switch
    // it does not know before an argument missing after it.
    bool switches_first = false;

    constexpr Syntax with_valued(std::string_view letters) const {
        Syntax s = *this;
        s.valued = letters;
        return s;
    }
    constexpr Syntax with_bad_switch(std::string_view text) const {
        Syntax s = *this;
        s.bad_switch = text;
        return s;
    }
    constexpr Syntax with_switches_first() const {
        Syntax s = *this;
        s.switches_first = true;
        return s;
    }
};

// Any invocation: the command reads its tail itself.
constexpr Syntax kTakesTail{};
// Switches from the letters given, and from min to max arguments.
constexpr Syntax takes(std::string_view switches, int min_args, int max_args,
                       std::string_view too_few = msg::kInvalidNumberOfParameters,
                       std::string_view too_many = msg::kInvalidParameter) {
    return Syntax{true, switches, {}, min_args, max_args, too_few, too_many};
}

struct Builtin {
    std::string_view name;
    CommandFn run;
    Syntax syntax = kTakesTail;
};

// The built-in named by an upper-case word, or null.
const Builtin* find_builtin(std::string_view upper_word);

// True for the names of DOS 3.30's own commands (SORT, JOIN, LINK, ...):
// one that is not built in is "Bad command or file name" and never reaches
// a host program of that name, which would mean something else.
bool is_reserved_dos_command(std::string_view upper_word);

// DOS's message when the invocation does not fit the syntax; nothing when
// the command may run.
std::optional<std::string_view> syntax_problem(const Syntax& syntax, const Invocation& inv);

// Runs a built-in after the check of its syntax (a misfit prints its
// message and fails without running it). A command DOS ships as a program
// file sets ERRORLEVEL from how it ended.
Status run_builtin(const Builtin& builtin, Context& ctx, const Invocation& inv);
// The same for a command function, found in the table by inv.name.
Status run_builtin(CommandFn fn, Context& ctx, const Invocation& inv);

// A command word as COMMAND.COM takes it: a built-in name directly followed
// by "\" or "." is that built-in with the rest as its tail ("CD\X" is CD
// "\X", "CD.." is CD ".."). Returns the built-in and the tail.
struct BuiltinMatch {
    const Builtin* builtin = nullptr;
    std::string tail;
};
std::optional<BuiltinMatch> match_builtin(std::string_view word, std::string_view tail);

}  // namespace cmd
