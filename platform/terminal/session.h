// A run of a program of the system: its configuration, the session shared
// with the other programs (the screen file named by QUINTREL_SESSION), the
// terminal, and the Machine it runs on. Every binary's main goes through
// run_program_binary; qtcmd and the launcher can use open_session directly.
//
// The session: the first program of a run creates the shared screen file
// (under $XDG_RUNTIME_DIR, else /tmp, mode 0600), sets QUINTREL_SESSION
// (the file), QUINTREL_SESSION_OWNER (its process id) and QUINTREL_TERMIOS
// (the terminal's modes before the start) for its children, starts the
// terminal, and at the end stops it and removes the file. A program started
// with those variables joins: the terminal is already raw and in the
// alternate screen and stays so when it ends. A program run in place
// (execv) keeps the role of the process it replaces.
#pragma once
#include <memory>
#include <string>

#include "platform/dos/dos_state.h"
#include "platform/machine/machine.h"

namespace qt {

// Registers the programs of the system on a machine by name (the program
// table's library): a binary runs only its own program in its process and
// starts the others as processes of their own.
void register_system_program_names(Machine& machine);

// True when standard output is a terminal.
bool stdout_is_terminal();

enum class SessionMode {
    // On the terminal: the renderer draws the screen; keys and the mouse
    // come from the terminal. open_session raises when there is none.
    Terminal,
    // No terminal is touched: nothing is drawn, keys come from standard
    // input. The screen (and with it the DOS drive and directories) is the
    // session's when QUINTREL_SESSION names one, else this process's own.
    // For qtcmd printing plain UTF-8 when its output is not a terminal.
    Plain,
    // qtcmd started from a host shell on a terminal (not a program of a
    // session): plain UTF-8 on the terminal's normal screen, keys read one
    // by one from it (platform/terminal/line_host.h). Raises when standard
    // input is not that terminal.
    Line,
};

// True when the environment names a session of the system that this
// process would join (it was started by a program of a Quintrel run).
bool inside_session();

class SessionRun {
public:
    ~SessionRun();
    SessionRun(const SessionRun&) = delete;
    SessionRun& operator=(const SessionRun&) = delete;

    Machine& machine() { return *m_machine; }
    Host& host() { return *m_host; }
    const Config& config() const { return m_machine->config; }
    SessionMode mode() const { return m_mode; }
    // True when this process created the session (and ends it).
    bool owner() const { return m_owner; }
    // The shared screen file; empty in a plain run outside a session.
    const std::string& session_path() const { return m_path; }

    // The end of the program: when it asked for a program to run in its
    // place, shows the screen and execs that program's host binary (the
    // terminal and the session stay as they are; returns only when the exec
    // failed, with 1). Otherwise shows the last screen, ends the session if
    // this process owns it and returns exit_code.
    int finish(int exit_code);
    // Ends the session now (also done by the destructor): the terminal is
    // stopped and the file removed when this process owns them, and the
    // messages the session's programs left for the terminal are printed
    // on standard error.
    void close();
    // The message of an error that ends the program ("QTMENU.EXE: File not
    // found: ..."), for the user's terminal once the screen is given back:
    // printed after close() by the owner, passed to the owner by a program
    // that joined. Closes the run.
    void report_fatal(const std::string& text);
    // Takes the DOS drive and directories as they stand now as those the
    // program starts from (after its own move to \QUINTREL): only a change
    // from them goes back to a caller that handed its state over.
    void mark_dos_start();

private:
    friend std::unique_ptr<SessionRun> open_session(SessionMode mode);
    SessionRun() = default;

    SessionMode m_mode = SessionMode::Terminal;
    bool m_owner = false;
    bool m_closed = false;
    // The caller's DOS state handed to this program (dos_state.h), -1 when
    // there is none, and the state the program started from: a state it
    // ends with that differs goes back.
    int m_dos_state_handoff = -1;
    dos::DosStateRecord m_dos_start{};
    void hand_back_dos_state();
    std::string m_path;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<Machine> m_machine;
};

// Loads the configuration (default data root), opens or joins the session,
// starts or adopts the terminal (Terminal mode), and builds the Machine with
// the speaker and printer of the configuration and the DOS clock offset of
// the data root (saved again whenever TIME or DATE moves it). The programs
// are not registered (see run_program_binary). Raises BasicError when the
// terminal or the session file cannot be had.
std::unique_ptr<SessionRun> open_session(SessionMode mode);

// The main of a program binary: opens a Terminal session, registers the
// programs, runs entry, and finishes (running a program in place when the
// entry asked for one). Returns the exit code for main: the entry's, 129
// when the terminal was closed (TerminalClosed), 1 on an error.
int run_program_binary_with(const std::string& dos_name, const ProgramEntry& entry,
                            void (*register_programs)(Machine&));
inline int run_program_binary(const std::string& dos_name, const ProgramEntry& entry) {
    return run_program_binary_with(dos_name, entry, &register_system_program_names);
}

}  // namespace qt
