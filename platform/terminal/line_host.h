// The host of qtcmd started from a host shell on a terminal: the command
// processor works on the terminal's normal screen as a line console, so
// its output scrolls and stays in the terminal's scrollback. Keys are read
// without the terminal's own echo and line editing (the processor edits
// the line as DOS does); host programs get the terminal's modes back while
// they run, and print in place.
#pragma once
#include "platform/terminal/plain_host.h"
#include "platform/terminal/terminal_host.h"

namespace qt {

class LineHost : public PlainHost {
public:
    // Takes the terminal on standard input; false when it is none.
    static bool take_terminal();
    // Gives the terminal its modes back (also at the end of the process
    // and on SIGTERM, SIGHUP and SIGQUIT).
    static void give_back_terminal();

    LineHost() : PlainHost(PlainInput::Stdin) {}
    ~LineHost() override;
    int run_host_program(const HostCommand& command) override;
    int run_session_child(const HostCommand& command) override;

private:
    int run_with_terminal_handed_over(const HostCommand& command, SessionEnvironment environment);
};

}  // namespace qt
