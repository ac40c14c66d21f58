// The line console's hold on the terminal: the modes it found, the modes
// it reads keys in, and handing them back to host programs and at the end.
#include "platform/terminal/line_host.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace qt {

namespace {

struct termios g_saved_modes;
volatile sig_atomic_t g_taken = 0;

void restore_modes() {
    if (g_taken) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_modes);
}

// Keys one by one, without the terminal's echo, line editing or signal
// keys (Ctrl-C is a key the processor acts on); output keeps its line
// ends, so text prints as on any line console.
void apply_line_modes() {
    struct termios modes = g_saved_modes;
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | ISIG | IEXTEN));
    modes.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
}

extern "C" void give_back_and_die(int sig) {
    restore_modes();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

bool LineHost::take_terminal() {
    if (g_taken) return true;
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &g_saved_modes) != 0) return false;
    g_taken = 1;
    std::atexit(restore_modes);
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) ::signal(sig, give_back_and_die);
    apply_line_modes();
    return true;
}

void LineHost::give_back_terminal() { restore_modes(); }

LineHost::~LineHost() { give_back_terminal(); }

int LineHost::run_with_terminal_handed_over(const HostCommand& command, SessionEnvironment environment) {
    // As system(3) does: the child has the terminal's own modes and its
    // signal keys, which reach this process too and are ignored here.
    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int);
    ::sigaction(SIGQUIT, &ignore, &old_quit);
    restore_modes();
    const int code = spawn_and_wait(command, ChildGroup::Same, environment);
    if (g_taken) {
        ::tcflush(STDIN_FILENO, TCIFLUSH);
        apply_line_modes();
    }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    return code;
}

int LineHost::run_host_program(const HostCommand& command) {
    return run_with_terminal_handed_over(command, SessionEnvironment::Strip);
}

// A program of the system (QTMENU.EXE typed at the prompt) starts a
// session of its own on the full screen and leaves it when it ends.
int LineHost::run_session_child(const HostCommand& command) {
    return run_with_terminal_handed_over(command, SessionEnvironment::Strip);
}

}  // namespace qt
