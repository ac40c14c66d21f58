// The command processor's working state and the steps of running a line:
// the pipeline with its redirections, one command, a batch file, a
// program. Shared by processor.cpp, batch.cpp and external.cpp.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cmd/batch.h"
#include "platform/cmd/command.h"
#include "platform/cmd/io.h"

namespace cmd {

// A batch file being run: its lines, its parameters (%0 first) and the line
// to read next.
struct BatchFrame {
    std::unique_ptr<BatchSource> source;
    std::vector<std::string> params;
    std::size_t next_line = 0;  // where the next line starts (a byte offset in a file)
    bool ended = false;
    // Naming another batch file without CALL hands control to it for good.
    std::unique_ptr<BatchSource> transfer_source;
    std::vector<std::string> transfer_params;
};

struct Session {
    bool echo = true;
    bool exit_requested = false;  // EXIT: the processor ends
    bool stop_batches = false;    // every batch file running ends
    int depth = 0;                // batch files nested by CALL
    BatchFrame* batch = nullptr;  // the innermost batch file, if any
};

// The streams of one command. Host programs cannot write to an Output, so
// they get the host files behind it (empty: the terminal).
struct Streams {
    Output& out;
    Input& in;
    // For a host program: a device's host file ("/dev/null"), or the
    // descriptor of a redirected file or pipe file (-1: none).
    std::string in_host_path;
    std::string out_host_path;
    int in_fd = -1;
    int out_fd = -1;
};

class Processor {
public:
    explicit Processor(qt::Machine& machine);

    // One command line: the length check, pipes, redirection, the commands.
    void execute_line(std::string_view line);
    // The prompt until EXIT.
    void interactive();
    // Runs a batch file to its end (or EXIT); the caller's ECHO state and
    // batch file come back afterwards.
    void run_batch(std::unique_ptr<BatchSource> source, std::vector<std::string> params);
    std::string prompt() const;
    // True when nothing more may run (EXIT, the terminal closed).
    bool stopping() const;

    qt::Machine& machine;
    Session session;
    std::string last_typed;  // for F3 at the prompt
    int errorlevel = 0;
    // A line's redirected input could not be opened, or its redirected
    // output could not be made or written whole.
    bool redirection_failed = false;
    ConsoleOutput out;
    ConsoleOutput err;
    ConsoleInput in;

    // One command of a pipeline with its streams (also the command of IF).
    void run_segment(std::string_view text, Streams& io);
    // DOS's message for an error a command let through.
    void report_error(const std::exception& error);

    // The flow of control, each from its tail as typed (the rows of CALL,
    // FOR, GOTO, IF and SHIFT in the command table come here).
    void run_call(std::string_view tail, Streams& io);
    void run_if(std::string_view tail, Streams& io);
    void run_for(std::string_view tail, Streams& io);
    void run_goto(std::string_view tail);
    void run_shift();

private:
    void run_batch_loop(BatchFrame& frame);
    // Ctrl-C typed while a batch file runs: asks whether to end it.
    bool batch_interrupted();
    // "Terminate batch job (Y/N)?" after a Ctrl-C: true to end the batch
    // files (Y, or the input ended).
    bool ask_terminate_batch();
    void echo_batch_line(std::string_view line);
    // A program: a batch file (run, CALLed or handed control), a program of
    // the system or a host executable.
    void run_program(std::string_view word, std::string_view tail, Streams& io, bool call);
    void change_drive(char letter);
};

// The words of a command tail, split at blanks and tabs outside double
// quotes; the quotes themselves kept (a DOS program's tail) or dropped.
enum class Quotes { Keep, Drop };
std::vector<std::string> tail_words(std::string_view tail, Quotes quotes);
// The words of a command tail as a host program's arguments: split at
// blanks and tabs, double quotes group and are removed, CP437 becomes UTF-8.
std::vector<std::string> host_arguments(std::string_view tail);
// The parameters of a batch file: split at blanks, ",", ";" and "=".
std::vector<std::string> batch_arguments(std::string_view tail);

// Reads a line typed at the console, echoed at the cursor, with Backspace
// and Esc editing; F3 brings back the rest of the previous line. A Ctrl-Z
// is shown as ^Z and kept in the line. Throws what the machine throws when
// the input has ended.
std::string read_typed_line(qt::Machine& machine, std::size_t max_length, std::string_view previous = {});

// Ctrl-C typed at the console: thrown from the console's reads and writes
// (as DOS checks it with BREAK OFF) and caught by the processor, which
// drops the line at the prompt, asks whether to end a batch file, or ends
// a single command line.
struct CtrlBreak {};
// Looks for a Ctrl-C among the keys typed ahead (the others keep their
// order) and throws CtrlBreak when there is one; a terminal that has gone
// is noted (and passed on as qt::TerminalClosed when it was a terminal).
void check_break(qt::Machine& machine);

// The terminal went away while a command waited for a key; the waits of
// commands report it as an ended input and the processor stops at the next
// step, then passes qt::TerminalClosed on to its caller.
void note_terminal_closed(qt::Machine& machine);
// One key without waiting ("" when none); throws qt::TerminalClosed once
// the input has ended and the keys typed before the end are used up.
std::string poll_key(qt::Machine& machine);
// The same, with Ctrl-C an ordinary key (the batch file's question).
std::string poll_key_raw(qt::Machine& machine);
bool terminal_closed(const qt::Machine& machine);
// The input has ended and it was a terminal: nothing more can be typed, so
// the processor stops. The end of a file or pipe as input only answers
// the questions that read it.
bool terminal_gone(const qt::Machine& machine);
void clear_terminal_closed(qt::Machine& machine);

// Runs work on a fresh processor: a failure is reported as DOS reports it,
// a closed terminal is passed on once the processor has stopped. Returns the
// errorlevel the work left.
int run_guarded(qt::Machine& machine, const std::function<void(Processor&)>& work);

}  // namespace cmd
