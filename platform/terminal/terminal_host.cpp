// The terminal host: poll(2)-based waits, input decoding, presenting the
// screen (or a notice when the terminal cannot show it), and child programs.
#include "platform/terminal/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/terminal/terminal.h"

// Gives a full-screen program its input, its output and its child programs over one terminal.
// Input takes one path: poll_terminal() reads bytes, the decoder turns them into events in
// m_queue, and poll_input() hands the queue over. Output goes through present_frame(), which
// compares the attached screen with the record of what the terminal shows, kept in the same
// ScreenState, and sends nothing when they agree. Both run_ methods force out the pending frame,
// call spawn_and_wait(), then reset the decoder and present again. Once m_closed is set, the
// terminal is neither polled nor drawn on.
extern char** environ;

namespace qt {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Set only after a wait has ended; a launch that fails returns earlier and leaves the value of the
// child before it.
int g_last_child_signal = 0;

constexpr const char* kSessionVariables[] = {"QUINTREL_SESSION", "QUINTREL_SESSION_OWNER", "QUINTREL_TERMIOS"};

// "LANG=C.UTF-8" gives "LANG"; an entry without '=' is returned whole, since find() then gives
// npos.
std::string variable_name(const std::string& assignment) { return assignment.substr(0, assignment.find('=')); }

// Names are compared whole, so QUINTREL_SESSION does not match QUINTREL_SESSION_OWNER. An
// inherited entry that an extra one redefines is dropped, so the child does not see two values for
// it. The extras are added after the filter, so a session variable given there survives even
// Strip.
std::vector<std::string> child_environment(const HostCommand& command, SessionEnvironment environment) {
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        std::string name = variable_name(entry);
        bool drop = false;
        if (environment == SessionEnvironment::Strip)
            for (const char* v : kSessionVariables) drop = drop || name == v;
        for (const auto& extra : command.extra_environment) drop = drop || variable_name(extra) == name;
        if (!drop) out.push_back(std::move(entry));
    }
    for (const auto& extra : command.extra_environment) out.push_back(extra);
    return out;
}

// The pointers lead into the strings' own buffers: the vector passed in must outlive the result
// and stay unchanged while it is used. The closing null marks the end of the list for posix_spawn.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// tcsetpgrp from a process outside the foreground group raises SIGTTOU;
// it is ignored for the moment of the call.
void set_foreground(int fd, pid_t group) {
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGTTOU, &ignore, &old);
    ::tcsetpgrp(fd, group);
    ::sigaction(SIGTTOU, &old, nullptr);
}

// Rows and columns count from 1, so position(1, 1) is the top left corner.
std::string position(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

int last_child_signal() { return g_last_child_signal; }

int spawn_and_wait(const HostCommand& command, ChildGroup group, SessionEnvironment environment) {
    if (command.argv.empty()) return -1;
    // Copies, because c_strings() needs writable strings that live until posix_spawn has returned.
    std::vector<std::string> argv_strings = command.argv;
    std::vector<std::string> env_strings = child_environment(command, environment);
    std::vector<char*> argv = c_strings(argv_strings);
    std::vector<char*> envp = c_strings(env_strings);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // An ignored signal and the signal mask both survive an exec. Resetting them keeps this
    // process's own settings, including the block placed around the spawn below, from reaching the
    // child.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (group == ChildGroup::Foreground) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 makes the child the leader of a new group whose id is its own pid, which is why
        // -pid can address the group later.
        posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);
    sigset_t none, defaults;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGHUP, SIGTERM, SIGWINCH})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Redirections are opened before the change of directory, so relative
    // paths mean the same as for the caller.
    if (command.stdin_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, command.stdin_fd, STDIN_FILENO);
    else if (!command.stdin_path.empty())
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, command.stdin_path.c_str(), O_RDONLY, 0);
    // As with standard input, a descriptor wins over a path, and with neither the child inherits
    // the stream.
    if (command.stdout_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, command.stdout_fd, STDOUT_FILENO);
    else if (!command.stdout_path.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, command.stdout_path.c_str(),
                                         O_WRONLY | O_APPEND | O_CREAT, 0644);
    // Only the owner can read a file created here, unlike one created for standard output.
    if (!command.stderr_path.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, command.stderr_path.c_str(),
                                         O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (!command.working_directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, command.working_directory.c_str());

    // An ending signal that comes while the child starts is held until the
    // child is known as the one to end with the session.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGHUP}) sigaddset(&ending, sig);
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    pid_t pid = -1;
    // argv[0] is used as a path, with no search through PATH. The error comes back as the return
    // value, not in errno.
    int rc = ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        return -1;
    }

    int fd = terminal::tty_fd();
    // The terminal is handed on only if this process's group holds it now; a process in the
    // background must not take it from the group in front.
    bool foreground = group == ChildGroup::Foreground && fd >= 0 && ::tcgetpgrp(fd) == ::getpgrp();
    if (foreground) {
        ::setpgid(pid, pid);  // also here, so the group exists whoever runs first
        set_foreground(fd, pid);
    }
    // Has to come before the mask is restored: a signal held back until now is delivered at that
    // moment, and the child must be known by then.
    terminal::set_waited_child(pid, group == ChildGroup::Foreground);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    int status = 0;
    while (true) {
        // WUNTRACED makes waitpid report a stopped child too; without it a child that stops would
        // leave this loop waiting for good.
        pid_t r = ::waitpid(pid, &status, WUNTRACED);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            // Marks a failed wait, told apart below from a real status.
            status = -1;
            break;
        }
        // There is no job control here: a stopped child is let go on.
        if (WIFSTOPPED(status)) {
            ::kill(group == ChildGroup::Foreground ? -pid : pid, SIGCONT);
            continue;
        }
        break;
    }
    // The child has been reaped, so its pid may be given to another process; forgetting it keeps a
    // later signal from being passed to a stranger.
    terminal::set_waited_child(0, false);
    // At this point this process is itself in the background, where taking the terminal would stop
    // it if set_foreground() did not ignore SIGTTOU.
    if (foreground) set_foreground(fd, ::getpgrp());
    g_last_child_signal = 0;
    if (status == -1) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        // A child ended by SIGTERM (15) returns 143 and leaves 15 here; one that calls exit(143)
        // returns 143 too, but leaves 0.
        g_last_child_signal = WTERMSIG(status);
        return 128 + WTERMSIG(status);
    }
    return -1;
}

// The decoder is built in the initializer list, so TERM is looked up there by a lambda and again
// in the body for the renderer. An unset TERM counts as an empty name.
TerminalHost::TerminalHost(TerminalHostOptions options)
    : m_options(options),
      m_decoder(keys::DecoderOptions{options.escape_timeout, [] {
                                         const char* term = std::getenv("TERM");
                                         return keys::term_uses_linux_function_keys(term ? term : "");
                                     }()}) {
    m_utf8 = terminal::locale_is_utf8();
    const char* term = std::getenv("TERM");
    // Replaces whatever the caller put in options.render.repeat.
    m_options.render.repeat = render::term_knows_repeat(term ? term : "");
    check_screen_size();
}

void TerminalHost::check_screen_size() {
    auto size = terminal::size();
    if (!size) return;  // a terminal that does not say: assume it fits
    m_rows = size->rows;
    m_columns = size->columns;
    // Both dimensions must be large enough; a very wide terminal with too few rows still gets the
    // notice.
    m_size_ok = m_rows >= kScreenRows && m_columns >= kScreenColumns;
}

// Sets the flag of this host and that of the whole process. Nothing here clears m_closed again, so
// closing is final.
void TerminalHost::note_closed() {
    m_closed = true;
    terminal::mark_closed();
}

bool TerminalHost::poll_terminal(std::chrono::microseconds timeout) {
    int fd = m_options.input_fd >= 0 ? m_options.input_fd : terminal::tty_fd();
    // poll skips a negative descriptor. Without this a closed terminal would report its hang-up at
    // once on every call and the waits would spin.
    struct pollfd fds[2] = {{m_closed ? -1 : fd, POLLIN, 0}, {terminal::signal_fd(), POLLIN, 0}};
    if (timeout.count() < 0) timeout = std::chrono::microseconds(0);
    struct timespec ts {};
    // 1,500,000 microseconds become 1 second and 500,000,000 nanoseconds.
    ts.tv_sec = static_cast<time_t>(timeout.count() / 1000000);
    ts.tv_nsec = static_cast<long>((timeout.count() % 1000000) * 1000);
    int n = ::ppoll(fds, 2, &ts, nullptr);
    // A timeout and a failed or interrupted poll are treated alike: nothing new, and the callers
    // decide whether to wait again.
    if (n <= 0) {
        m_last_quiet_poll = SteadyClock::now();
        return false;
    }
    bool news = false;
    if (fds[1].revents & POLLIN) {
        if (terminal::take_resized()) {
            check_screen_size();
            m_repaint = true;
            news = true;
        }
        // The check of m_closed makes a hang-up count as news only once.
        if (terminal::hung_up() && !m_closed) {
            note_closed();
            news = true;
        }
    }
    // A hang-up or error also leads to the read, whose result then decides whether the terminal is
    // closed.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buf[4096];
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got > 0) {
            std::size_t before = m_queue.size();
            m_decoder.feed(std::string_view(buf, static_cast<std::size_t>(got)), SteadyClock::now(), m_queue);
            // Bytes that complete no event are not news, so wait() goes on sleeping after the
            // first part of a longer sequence.
            news = news || m_queue.size() > before;
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            note_closed();
            news = true;
        }
    }
    return news;
}

// Sleeps until the earliest of three moments: the end of the wait, the decoder's deadline, and the
// time a moved cursor is due to be shown. Only news or an event from the decoder ends it before
// max_wait. A zero wait still lets the decoder expire once, but polls nothing.
void TerminalHost::wait(std::chrono::microseconds max_wait) {
    auto end = SteadyClock::now() + max_wait;
    while (true) {
        auto now = SteadyClock::now();
        std::size_t before = m_queue.size();
        m_decoder.expire(now, m_queue);
        if (m_queue.size() > before) return;
        if (now >= end) return;
        const bool cursor_waits = m_cursor_pending && !m_delaying;
        if (cursor_waits && now >= m_cursor_since + kCursorSettle) present();
        auto until = end;
        if (auto deadline = m_decoder.deadline(); deadline && *deadline < until) until = *deadline;
        // m_cursor_pending is tested again because the present() above may just have cleared it.
        if (cursor_waits && m_cursor_pending && m_cursor_since + kCursorSettle < until) until = m_cursor_since + kCursorSettle;
        auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(until - now);
        // The cast cuts a last fraction of a microsecond to 0; the minimum of 1 lets the poll
        // sleep instead of returning at once.
        if (poll_terminal(std::max(timeout, std::chrono::microseconds(1)))) return;
        if (terminal::closed() && !m_closed) {
            note_closed();
            return;
        }
    }
}

void TerminalHost::poll_input(std::vector<InputEvent>& out) {
    // A pass reads keys and the mouse several times right after its wait
    // found the terminal quiet; asking the kernel again within a moment
    // would only cost an idle program its processor time.
    bool just_quiet = SteadyClock::now() - m_last_quiet_poll < kQuietPollReuse;
    while (!just_quiet && !m_closed && poll_terminal(std::chrono::microseconds(0))) {
    }
    // Runs even when the poll was skipped, so a key that waits only for its timeout is not delayed
    // further.
    m_decoder.expire(SteadyClock::now(), m_queue);
    if (!m_size_ok) {
        hold_back_input();
    } else {
        for (auto& event : m_queue) out.push_back(std::move(event));
    }
    m_queue.clear();
    // Once closed, each call ends with a Closed event, placed after the events still in the queue.
    if (m_closed || terminal::closed()) {
        m_closed = true;
        // Nobody is left to read what was typed ahead of the close.
        InputEvent closed;
        closed.kind = InputEvent::Kind::Closed;
        closed.typed_ahead_lost = true;
        out.push_back(closed);
    }
}

// While the size notice hides the screen, nothing typed reaches the
// program, which would act on keys the user cannot see answered. Ctrl+C
// ends the whole session, as the notice says.
void TerminalHost::hold_back_input() {
    for (const InputEvent& event : m_queue) {
        if (event.kind != InputEvent::Kind::Key || event.key != "\x03") continue;
        const char* owner = std::getenv("QUINTREL_SESSION_OWNER");
        // With an owner of 1234, process 1300 signals 1234, while 1234 itself raises the signal. A
        // missing or unreadable number gives 0 and also ends this process.
        long pid = owner ? std::strtol(owner, nullptr, 10) : 0;
        if (pid > 0 && pid != ::getpid())
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        else
            ::raise(SIGTERM);
    }
}

std::string TerminalHost::blocking_message() const {
    // The locale is tested before the size, so when both are wrong only this message appears. The
    // carriage returns bring each line back to the left edge in raw mode.
    if (!m_utf8) return "Quintrel needs a UTF-8 locale\r\n(set LANG, for example LANG=C.UTF-8)";
    if (!m_size_ok)
        return "Quintrel needs a terminal of at least 80 x 25 characters\r\n(this one is " +
               std::to_string(m_columns) + " x " + std::to_string(m_rows) +
               "; make it larger, or press Ctrl+C to quit)";
    return {};
}

// An equal generation is not enough: cursor and pointer are compared on their own. The visibility
// fields are reduced to true or false first, so two different nonzero values count as the same.
bool TerminalHost::presented_current() const {
    const ScreenState& s = *m_state;
    return m_presented_once && s.terminal_frame_valid && s.generation == m_presented_generation &&
           s.cursor_row == s.terminal_cursor_row && s.cursor_column == s.terminal_cursor_column &&
           (s.cursor_visible != 0) == (s.terminal_cursor_visible != 0) &&
           s.pointer_row == s.terminal_pointer_row && s.pointer_column == s.terminal_pointer_column &&
           (s.pointer_visible != 0) == (s.terminal_pointer_visible != 0);
}

// Asked after presented_current() has said no. Both frames are compared under the render options
// in use, and a cursor that appears or disappears is not a move, so it is shown without delay.
bool TerminalHost::only_the_cursor_moved() const {
    const ScreenState& s = *m_state;
    if (!m_presented_once || !s.terminal_frame_valid || !s.cursor_visible || !s.terminal_cursor_visible) return false;
    const render::Frame next = render::frame_of(s);
    const render::Frame shown = render::shown_frame(s);
    return render::shows_cells(next, shown, m_options.render);
}

void TerminalHost::present() { present_frame(false); }

void TerminalHost::delaying(bool on) {
    // While this is set, present_frame() holds back a moved cursor however long it has stayed, and
    // wait() does not wake for it.
    m_delaying = on;
    // The moment a moved cursor has to stay counts from the delay's end.
    if (!on && m_cursor_pending) m_cursor_since = SteadyClock::now();
}

void TerminalHost::present_frame(bool force) {
    if (!m_state || m_closed) return;
    std::string message = blocking_message();
    if (!message.empty()) {
        // The notice is written again only when its text changes, as it does when a resize alters
        // the numbers in it.
        if (message != m_shown_message) {
            terminal::write_all("\x1b[?2026h\x1b[?25l\x1b[0m\x1b[H\x1b[2J" + position(1, 1) + message + "\x1b[?2026l");
            m_shown_message = message;
        }
        // The notice has overwritten the screen, so the record of what is shown no longer holds.
        m_state->terminal_frame_valid = 0;
        return;
    }
    if (!m_shown_message.empty() || m_repaint) {
        m_shown_message.clear();
        m_repaint = false;
        m_state->terminal_frame_valid = 0;
    }
    if (presented_current()) {
        m_cursor_pending = false;
        return;
    }
    // A cursor that only moved is shown once it has stayed a moment: a
    // program that prints elsewhere and comes back to its prompt within a
    // pass or a beep sends nothing for it.
    if (!force && only_the_cursor_moved()) {
        const auto now = SteadyClock::now();
        // Only the first move starts the clock. A move at 0 ms and another at 20 ms are shown
        // together at 30 ms; if the cursor is back in its old place at 20 ms, the check above
        // clears the wait and nothing is sent.
        if (!m_cursor_pending) {
            m_cursor_pending = true;
            m_cursor_since = now;
        }
        if (m_delaying || now - m_cursor_since < kCursorSettle) return;
    }
    m_cursor_pending = false;
    std::string bytes = render::render_state(*m_state, m_options.render);
    if (!bytes.empty()) terminal::write_all(bytes);
    m_presented_generation = m_state->generation;
    m_presented_once = true;
}

int TerminalHost::run_host_program(const HostCommand& command) {
    // Forced, so that a cursor move still waiting is not left out when the terminal changes hands.
    present_frame(true);
    terminal::suspend();
    int code = spawn_and_wait(command, ChildGroup::Foreground, SessionEnvironment::Strip);
    terminal::resume();
    // Drops a sequence that was half read before the hand-over, which would otherwise join with
    // the next key typed.
    m_decoder.reset();
    // The size is read afresh on the next line, so a resize noted meanwhile needs no handling of
    // its own.
    terminal::take_resized();
    check_screen_size();
    m_repaint = true;
    present();
    return code;
}

// Unlike run_host_program(), this does not suspend the terminal: the child stays in the same
// process group, keeps the session variables and draws on the same screen.
int TerminalHost::run_session_child(const HostCommand& command) {
    present_frame(true);
    int code = spawn_and_wait(command, ChildGroup::Same, SessionEnvironment::Keep);
    // The child drew on the terminal and kept the shared record of what it
    // shows; the next present() goes on from there.
    m_decoder.reset();
    // Keeps presented_current() from trusting a generation seen before the child ran, and also
    // lets the cursor be placed at once instead of after the settling time.
    m_presented_once = false;
    if (terminal::take_resized()) {
        check_screen_size();
        m_repaint = true;
    }
    present();
    return code;
}

}  // namespace qt
