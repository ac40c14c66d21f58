// Terminal start and stop. The state lives in plain globals because the
// signal handlers need it; what they do is limited to async-signal-safe
// calls (write, tcsetattr, tcsetpgrp, kill, waitpid, unlink, raise).
#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace qt::terminal {

namespace {

// Autowrap is off while the screen is shown, so that the cell in the
// bottom-right corner is drawn without the terminal scrolling.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
// Ends any open synchronized update, turns mouse reporting off, shows the
// cursor, turns autowrap back on and leaves the alternate screen.
constexpr char kLeave[] = "\x1b[?2026l\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?25h\x1b[?7h\x1b[?1049l";
constexpr char kTermiosVariable[] = "QUINTREL_TERMIOS";

int g_fd = -2;  // -2: not opened yet
struct termios g_saved {};
bool g_have_saved = false;
volatile sig_atomic_t g_started = 0;  // this process restores the terminal
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_hung_up = 0;
volatile sig_atomic_t g_closed = 0;
bool g_mouse = true;
int g_pipe[2] = {-1, -1};
char g_remove_path[4096] = {};
volatile sig_atomic_t g_waited_child = 0;
volatile sig_atomic_t g_waited_group = 0;  // the child leads a process group of its own
// A joined program restores the terminal on a fatal signal too: it may be
// the last of the session once the launcher above it is gone.
volatile sig_atomic_t g_restore_joined = 0;
// This process's group had the terminal when it took or joined it: the
// group it gives the terminal back to when it ends on a signal.
volatile sig_atomic_t g_foreground_at_start = 0;

void write_raw(const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(g_fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

// The restore itself; async-signal-safe.
void restore_now() {
    if (!g_started || g_fd < 0) return;
    g_started = 0;
    write_raw(kLeave, sizeof kLeave - 1);
    if (g_have_saved) ::tcsetattr(g_fd, TCSANOW, &g_saved);
}

void notify() {
    int saved_errno = errno;
    if (g_pipe[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &c, 1);
    }
    errno = saved_errno;
}

void on_resize(int) {
    g_resized = 1;
    notify();
}

// The waited child (its whole group when it is a host program with a
// group of its own) gets the signal, and goes on if it was stopped.
void signal_children(int sig) {
    const pid_t child = static_cast<pid_t>(g_waited_child);
    if (child <= 0) return;
    const pid_t target = g_waited_group ? -child : child;
    ::kill(target, sig);
    ::kill(target, SIGCONT);
}

void on_hangup(int) {
    const int saved_errno = errno;
    g_hung_up = 1;
    g_closed = 1;
    // A program waited for ends with the session, as on a closed terminal;
    // a host program in a group of its own would not hear of it otherwise.
    signal_children(SIGHUP);
    errno = saved_errno;
    notify();
}

// True once the child has ended (reaped here), within tries of 10 ms.
bool child_ended_within(pid_t child, int tries) {
    for (int i = 0; i < tries; ++i) {
        int status = 0;
        const pid_t r = ::waitpid(child, &status, WNOHANG);
        if (r == child || (r < 0 && errno == ECHILD)) return true;
        struct timespec pause {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

// Passes an ending signal on to the waited child and waits for it to end: a
// host program a second, then it is killed; a program of the session, which
// ends its own children first, up to three seconds.
void end_children() {
    const pid_t child = static_cast<pid_t>(g_waited_child);
    if (child <= 0) return;
    const bool host_program = g_waited_group != 0;
    signal_children(SIGTERM);
    if (child_ended_within(child, host_program ? 100 : 300)) return;
    ::kill(host_program ? -child : child, SIGKILL);
    child_ended_within(child, 100);
}

// The terminal back to this process's group before its modes are given
// back: a host program it waited for may still hold it, and writing or
// setting modes from the background would stop this process (SIGTTOU)
// with the data root still locked. SIGTTOU stays ignored: the process is
// ending.
void take_terminal_back() {
    if (g_fd < 0 || !g_foreground_at_start) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGTTOU, &ignore, nullptr);
    const pid_t own = ::getpgrp();
    if (::tcgetpgrp(g_fd) != own) ::tcsetpgrp(g_fd, own);
}

void on_fatal(int sig) {
    int saved_errno = errno;
    const bool ending = sig == SIGINT || sig == SIGTERM || sig == SIGQUIT;
    if (ending) end_children();
    take_terminal_back();
    if (g_restore_joined && ending && g_fd >= 0) g_started = 1;
    restore_now();
    if (g_remove_path[0]) ::unlink(g_remove_path);
    // SIGQUIT ends the session as SIGTERM does, without a core dump.
    if (sig == SIGQUIT) sig = SIGTERM;
    std::signal(sig, SIG_DFL);
    errno = saved_errno;
    ::raise(sig);
}

// The handlers run with the ending signals held, so that one arriving
// during another's handler waits for it.
void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    for (int held : {SIGINT, SIGTERM, SIGQUIT, SIGHUP})
        if (held != sig) sigaddset(&sa.sa_mask, held);
    sa.sa_flags = flags;
    ::sigaction(sig, &sa, nullptr);
}

void install_notifications() {
    static bool done = false;
    if (done) return;
    done = true;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
    install(SIGWINCH, on_resize, SA_RESTART);
    install(SIGHUP, on_hangup, SA_RESTART);
}

// A program that calls exit() still gives the terminal back and removes
// the session file.
void stop_at_exit() {
    stop();
    if (g_remove_path[0]) ::unlink(g_remove_path);
}

void install_restore() {
    static bool done = false;
    if (done) return;
    done = true;
    std::atexit(stop_at_exit);
    for (int sig : {SIGINT, SIGTERM, SIGQUIT}) install(sig, on_fatal, SA_RESETHAND);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) install(sig, on_fatal, SA_RESETHAND | SA_NODEFER);
}

std::string to_hex(const void* data, std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    auto bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    return out;
}

bool from_hex(const char* text, void* data, std::size_t length) {
    if (!text || std::strlen(text) != length * 2) return false;
    auto bytes = static_cast<unsigned char*>(data);
    for (std::size_t i = 0; i < length; ++i) {
        auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
        int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

// The modes to give back when the process that saved them is another one:
// from the session's record, else ordinary line-editing modes.
void load_saved_modes() {
    if (g_have_saved) return;
    if (from_hex(std::getenv(kTermiosVariable), &g_saved, sizeof g_saved)) {
        g_have_saved = true;
        return;
    }
    if (::tcgetattr(g_fd, &g_saved) != 0) return;
    g_saved.c_iflag |= ICRNL | BRKINT | IXON;
    g_saved.c_oflag |= OPOST | ONLCR;
    g_saved.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
    g_have_saved = true;
}

void set_raw() {
    if (!g_have_saved) return;
    struct termios raw = g_saved;
    ::cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(g_fd, TCSANOW, &raw);
}

void enter_screen() {
    write_raw(kEnter, sizeof kEnter - 1);
    if (g_mouse) write_raw(kMouseOn, sizeof kMouseOn - 1);
}

}  // namespace

int tty_fd() {
    if (g_fd == -2) {
        g_fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (g_fd < 0) g_fd = ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
    }
    return g_fd;
}

bool start(const StartOptions& options) {
    if (tty_fd() < 0 || ::tcgetattr(g_fd, &g_saved) != 0) return false;
    g_have_saved = true;
    g_mouse = options.mouse;
    g_foreground_at_start = ::tcgetpgrp(g_fd) == ::getpgrp();
    ::setenv(kTermiosVariable, to_hex(&g_saved, sizeof g_saved).c_str(), 1);
    install_notifications();
    install_restore();
    set_raw();
    enter_screen();
    g_started = 1;
    return true;
}

bool adopt(const StartOptions& options, Role role) {
    if (tty_fd() < 0) return false;
    g_mouse = options.mouse;
    g_foreground_at_start = ::tcgetpgrp(g_fd) == ::getpgrp();
    load_saved_modes();
    install_notifications();
    if (role == Role::Owner) {
        install_restore();
        g_started = 1;
    }
    return true;
}

void stop() {
    restore_now();
}

bool started() { return g_started != 0; }

void suspend() {
    if (g_fd < 0) return;
    load_saved_modes();
    write_raw(kLeave, sizeof kLeave - 1);
    if (g_have_saved) ::tcsetattr(g_fd, TCSADRAIN, &g_saved);
}

void resume() {
    if (g_fd < 0) return;
    ::tcflush(g_fd, TCIFLUSH);
    set_raw();
    enter_screen();
}

bool write_all(const std::string& bytes) {
    if (g_fd < 0 || g_closed) return false;
    const char* data = bytes.data();
    std::size_t length = bytes.size();
    while (length > 0) {
        ssize_t n = ::write(g_fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            struct pollfd p {g_fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) return false;
            continue;
        }
        if (n <= 0) {
            if (errno == EIO || errno == EBADF || errno == ENXIO) mark_closed();
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<Size> size() {
    struct winsize ws {};
    if (tty_fd() < 0 || ::ioctl(g_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
        return std::nullopt;
    return Size{ws.ws_row, ws.ws_col};
}

bool locale_is_utf8() {
    locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale) {
        const char* codeset = ::nl_langinfo_l(CODESET, locale);
        bool utf8 = codeset && (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0);
        ::freelocale(locale);
        if (utf8) return true;
    }
    // A locale that is not installed still says what the user wants.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        return ::strcasestr(value, "utf-8") || ::strcasestr(value, "utf8");
    }
    return false;
}

int signal_fd() {
    install_notifications();
    return g_pipe[0];
}

bool take_resized() {
    if (g_pipe[0] >= 0) {
        char buf[64];
        while (::read(g_pipe[0], buf, sizeof buf) > 0) {
        }
    }
    bool resized = g_resized;
    g_resized = 0;
    return resized;
}

bool hung_up() { return g_hung_up != 0; }
void mark_closed() { g_closed = 1; }
bool closed() { return g_closed != 0; }

void set_waited_child(int pid, bool own_group) {
    g_waited_group = own_group ? 1 : 0;
    g_waited_child = pid;
}

void end_with_parent() {
    g_restore_joined = 1;
    install_restore();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have gone before the request took effect.
    if (::getppid() == 1) ::raise(SIGTERM);
}

void remove_on_signal(const std::string& path) {
    std::snprintf(g_remove_path, sizeof g_remove_path, "%s", path.c_str());
}

}  // namespace qt::terminal
