// The command processor's state that outlives one command line: the DOS
// environment, VERIFY and BREAK, and the console it works on in this
// process. The command processor (platform/cmd) keeps it here, in the
// Machine, because the Machine outlives every line it runs; nothing below
// the command processor reads it.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace qt {

struct CommandState {
    // The DOS environment, "NAME=value" in the order set (SET, PATH,
    // PROMPT); %NAME% reads it and host programs get its variables.
    std::vector<std::string> environment{"COMSPEC=C:\\COMMAND.COM"};
    // VERIFY ON/OFF: COPY and XCOPY check what they wrote while it is on.
    bool verify = false;
    // BREAK ON/OFF.
    bool break_checking = false;
    // Set by every COPY: the DOS error (BASIC number) of the last file it
    // could not copy, 0 when it copied every file it was given. A program
    // that hands COPY one file takes the copy's own result from here; it
    // sets it to an error first, so a line that never reached COPY is no
    // copy made.
    int copy_error = 0;
    // Set by a line whose redirection failed: the DOS error (BASIC number),
    // 61 when its output ran out of room, 75 when the output could not be
    // made, the input's own (53 when missing) when it could not be opened.
    // Lines leave it alone otherwise: a program that runs a line into a
    // file of its own clears it first.
    int redirect_error = 0;

    // The console in this process: plain UTF-8 text on the host's standard
    // streams (qtcmd with its output not a terminal), typed lines copied
    // there too (its input not a terminal), the end of the input (every
    // key typed before it read, or keys still waiting), and when the
    // console's output was last shown.
    struct Console {
        bool plain = false;
        bool echo_typed = false;
        bool input_closed = false;
        bool close_pending = false;
        // False when the input is a file or a pipe (a script, cron, CI): its
        // end is then only an empty answer where a command asks for one,
        // not a terminal gone away.
        bool input_is_terminal = true;
        // qtcmd on a host terminal's normal screen: the plain text is the
        // screen itself, so the echo of typed keys goes there too.
        bool line = false;
        std::chrono::steady_clock::time_point last_shown{};
        // The part of the screen that commands write in (rows and columns
        // 1-based, inclusive): a line wraps at its right edge to its left
        // edge and scrolls only it. The whole screen unless a program shows
        // a command's output in a pane of its own screen while it runs.
        struct Window {
            int top = 1, left = 1, bottom = 25, right = 80;
        };
        Window window;
    };
    Console console;
};

}  // namespace qt
