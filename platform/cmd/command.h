// What a built-in command sees: its parsed invocation, its standard output,
// error and input, and the machine. Each built-in lives in a file of its own
// under commands/ and is listed in the table of builtins.cpp.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qt {
class Machine;
}

namespace cmd {

struct Session;
class Processor;
struct Streams;

// A sink for command output: text is CP437 bytes, lines end in "\r\n".
class Output {
public:
    virtual ~Output() = default;
    virtual void write(std::string_view text) = 0;
    void line(std::string_view text = {}) {
        write(text);
        write("\r\n");
    }
    // True when the output is the console (so paging with /P makes sense).
    virtual bool is_console() const { return false; }
};

// Standard input: the keyboard, a file (<) or the output of a pipe.
class Input {
public:
    virtual ~Input() = default;
    // A line without its line end; nothing at the end of the input.
    virtual std::optional<std::string> read_line() = 0;
    // The same into line, whose storage is reused; false at the end. A
    // filter reading many lines (FIND) takes them this way.
    virtual bool next_line(std::string& line) {
        std::optional<std::string> read = read_line();
        if (!read) return false;
        line = std::move(*read);
        return true;
    }
    virtual bool is_console() const { return false; }
};

struct Invocation {
    std::string name;                   // the command word, upper case ("DIR")
    std::string tail;                   // the rest of the line as typed, redirection removed
    std::vector<std::string> args;      // the arguments, switches removed
    std::vector<std::string> switches;  // upper case, without "/": "P", "W", "S", "V"
    bool has_switch(std::string_view s) const;
    // The value of the last switch of a letter that carries one ("12" of
    // "/+12"); nothing when it is not given.
    std::optional<std::string> switch_value(char letter) const;
};

// Splits a tail into arguments and switches as DOS does: "/W/P" is two
// switches, "*.*/V" an argument and a switch, quotes keep blanks.
Invocation parse_invocation(std::string_view name, std::string_view tail);

struct Context {
    qt::Machine& machine;
    Output& out;
    Output& err;
    Input& in;
    int& errorlevel;
    // The state of the running command processor (ECHO, the batch file),
    // the processor itself and the streams of the command's stage with
    // their host files (for the flow commands, which run other commands);
    // null when a command is called on its own.
    Session* session = nullptr;
    Processor* processor = nullptr;
    Streams* streams = nullptr;
    // Waits for one key at the console (PAUSE, MORE, FORMAT); "" when the
    // input ended (the script of the headless machine, a closed terminal).
    std::string wait_key();
    // Reads a line typed at the console (FORMAT's volume label, DATE, TIME).
    std::string read_console_line(std::size_t max_length = 127);
};

// What a command reports: it did its work, or it failed (it has printed
// its message). For the commands DOS ships as program files (FIND, XCOPY,
// FORMAT, ...) it is their exit code, ERRORLEVEL (builtins.h, run_builtin);
// the others leave ERRORLEVEL alone, as COMMAND.COM's own commands do.
enum class Status { Done, Failed };
using CommandFn = Status (*)(Context&, const Invocation&);

}  // namespace cmd
