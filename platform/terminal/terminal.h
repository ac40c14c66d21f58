// Starting and stopping the real terminal, as one matched pair: raw mode,
// the alternate screen, mouse reporting and a hidden cursor on start, all of
// it undone on stop, at exit, on SIGINT/SIGTERM/SIGHUP and on a crash. Also
// handing the terminal to a host program and taking it back.
#pragma once
#include <optional>
#include <string>

namespace qt::terminal {

struct StartOptions {
    bool mouse = true;  // mouse reporting (modes 1000, 1002, 1003, 1006)
};

// The terminal of this process (/dev/tty, else standard input when that is
// a terminal); -1 when there is none. Opened once.
int tty_fd();

// Takes the terminal: saves its modes (also for the other processes of the
// session, in QUINTREL_TERMIOS), raw mode, alternate screen, mouse on,
// cursor hidden, and installs the restore for exit, signals and crashes.
// False when there is no terminal.
bool start(const StartOptions& options);
// Goes on with a terminal that another process of the session (or this one
// before an exec) has started: no mode changes. An owner restores the
// terminal at exit and on signals as start() does; a process that joined
// leaves that to the owner. False when there is no terminal.
enum class Role { Owner, Joined };
bool adopt(const StartOptions& options, Role role);
// Undoes start(): leaves the terminal as it was before. Does nothing when
// the terminal is not started here; tolerates a terminal that is gone.
void stop();
bool started();

// The hand-over to a host program: suspend() leaves the alternate screen
// and restores the saved modes (mouse off, cursor shown); resume() sets them
// again (and drops input typed meanwhile).
void suspend();
void resume();

// Writes bytes to the terminal; false when it is gone.
bool write_all(const std::string& bytes);

struct Size {
    int rows = 0, columns = 0;
};
// The window size; nullopt when the terminal does not report one.
std::optional<Size> size();
// True when the locale (LC_ALL, LC_CTYPE, LANG) uses UTF-8.
bool locale_is_utf8();

// Signals the terminal cares about, reported through a pipe whose read end
// can be polled: window size changes, and a hang-up (terminal closed).
int signal_fd();
bool take_resized();
bool hung_up();
// Marks the terminal closed (input read gave end of file or an error).
void mark_closed();
bool closed();

// A file to remove when a signal or exit() ends the process (the session
// file); an empty path forgets it.
void remove_on_signal(const std::string& path);

// The child this process waits for (0: none), and whether it leads a
// process group of its own. A SIGINT, SIGTERM or SIGQUIT that ends this
// process is passed on to it (as SIGTERM) before the terminal is given
// back, so nothing of the session is left running on the user's shell.
void set_waited_child(int pid, bool own_group);
// A program that joined a session ends, giving the terminal back, when
// the process that started it dies (a parent-death signal).
void end_with_parent();

}  // namespace qt::terminal
