// The pseudo-terminal harness and its libvterm screen.
#include "support/pty_screen.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/codec/cp437.h"

namespace qt::test {

namespace {

// The default test comes first because libvterm flags a default colour beside its ordinary indexed
// or RGB value, which would otherwise pass for a chosen colour.
int colour_index(const VTermColor& c, bool is_fg) {
    if (is_fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;  // an RGB colour: not one of the 16
}

// One table serves every VirtualTerminal. It has static storage because libvterm keeps the pointer
// rather than a copy; the user pointer tells the instances apart.
VTermScreenCallbacks g_callbacks = {};

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int columns) : m_rows(rows), m_columns(columns) {
    m_vt = vterm_new(rows, columns);
    vterm_set_utf8(m_vt, 1);
    m_screen = vterm_obtain_screen(m_vt);
    g_callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
        return on_property(static_cast<int>(prop), value, user);
    };
    // The callbacks go in before the reset below, so the properties libvterm sets during it
    // already reach on_property.
    vterm_screen_set_callbacks(m_screen, &g_callbacks, this);
    // Without this libvterm has no alternate buffer and refuses the switch to it, and
    // m_alternate_screen would stay false.
    vterm_screen_enable_altscreen(m_screen, 1);
    vterm_screen_reset(m_screen, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(m_vt); }

// Runs inside vterm_input_write, so both flags are up to date when feed returns. The user pointer
// is the object's own address, which must therefore stay the same for its lifetime.
int VirtualTerminal::on_property(int prop, void* value, void* user) {
    auto* self = static_cast<VirtualTerminal*>(user);
    auto* v = static_cast<VTermValue*>(value);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->m_cursor_visible = v->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) self->m_alternate_screen = v->boolean;
    return 1;
}

void VirtualTerminal::feed(const std::string& bytes) {
    vterm_input_write(m_vt, bytes.data(), bytes.size());
    vterm_screen_flush_damage(m_screen);
}

VirtualTerminal::Cell VirtualTerminal::cell(int row, int column) const {
    VTermScreenCell c{};
    VTermPos pos{row - 1, column - 1};
    Cell out;
    // A position outside the screen gives the default Cell: a space in default colours.
    if (!vterm_screen_get_cell(m_screen, pos, &c)) return out;
    // libvterm reports a cell never written or erased as character 0; a space keeps the columns of
    // row_text aligned.
    out.ch = c.chars[0] ? c.chars[0] : U' ';
    out.fg = colour_index(c.fg, true);
    out.bg = colour_index(c.bg, false);
    out.blink = c.attrs.blink;
    out.reverse = c.attrs.reverse;
    return out;
}

std::string VirtualTerminal::row_text(int row) const {
    std::string out;
    for (int column = 1; column <= m_columns; ++column) cp437::append_utf8(out, cell(row, column).ch);
    return out;
}

std::string VirtualTerminal::dump() const {
    std::string out;
    for (int row = 1; row <= m_rows; ++row) out += row_text(row) + "\n";
    return out;
}

// The rows are joined by newlines in the dump, so text that wraps onto the next row doesn't match
// as one piece.
bool VirtualTerminal::contains(const std::string& utf8_text) const { return dump().find(utf8_text) != std::string::npos; }

int VirtualTerminal::cursor_row() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(m_vt), &pos);
    return pos.row + 1;
}

int VirtualTerminal::cursor_column() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(m_vt), &pos);
    return pos.col + 1;
}

PtyScreen::PtyScreen(const std::vector<std::string>& argv, const std::vector<std::string>& env, int rows,
                     int columns)
    : m_terminal(rows, columns) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    // Everything the child needs is made before the fork.
    std::vector<std::string> args = argv;
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    // execv finds the end of the arguments by this null pointer. The others point into args, which
    // must not change from here on.
    cargs.push_back(nullptr);
    std::vector<std::string> vars = env;
    m_pid = ::forkpty(&m_master, nullptr, nullptr, &ws);
    if (m_pid == 0) {
        // putenv stores the pointer itself, so vars has to live until execv. An entry replaces an
        // inherited variable of the same name.
        for (auto& v : vars) ::putenv(v.data());
        ::execv(cargs[0], cargs.data());
        ::_exit(127);
    }
}

PtyScreen::~PtyScreen() {
    // Once wait_exit has reaped the child its pid may belong to another process, so a stored exit
    // code rules out the kill.
    if (m_pid > 0 && !m_exit) {
        ::kill(m_pid, SIGKILL);
        int status;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (m_master >= 0) ::close(m_master);
}

// A write may take only part of the bytes, so the loop goes on from where it stopped. Any error
// but EINTR drops the rest silently, as after hang_up.
void PtyScreen::send(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        ssize_t n = ::write(m_master, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

// The report puts the column before the row: row 5, column 12, button 0 pressed is sent as ESC
// [<0;12;5M.
void PtyScreen::mouse(int row, int column, int button, bool press) {
    send("\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) +
         (press ? "M" : "m"));
}

void PtyScreen::pump(std::chrono::milliseconds for_at_most) {
    if (m_master < 0) {
        // After hang_up there is nothing to poll, and sleeping keeps the waiting loops from
        // spinning.
        std::this_thread::sleep_for(for_at_most);
        return;
    }
    auto end = std::chrono::steady_clock::now() + for_at_most;
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        struct pollfd p {m_master, POLLIN, 0};
        // A negative timeout would make poll wait without end, so time already used up counts as
        // 0.
        int n = ::poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (n <= 0) return;
        char buf[8192];
        ssize_t got = ::read(m_master, buf, sizeof buf);
        if (got <= 0) return;  // EIO: the child's side is closed
        std::string bytes(buf, static_cast<std::size_t>(got));
        m_output += bytes;
        m_terminal.feed(bytes);
        if (for_at_most.count() == 0) continue;  // drain what is there
    }
}

bool PtyScreen::wait_for_text(const std::string& text, std::chrono::milliseconds timeout) {
    return wait_until([&](const VirtualTerminal& screen) { return screen.contains(text); }, timeout);
}

bool PtyScreen::wait_until(const std::function<bool(const VirtualTerminal&)>& condition,
                           std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Draining and testing come before the deadline check, so even a timeout of 0 tests the
        // condition once.
        pump(std::chrono::milliseconds(0));
        if (condition(m_terminal)) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        pump(std::chrono::milliseconds(20));
    }
}

std::optional<int> PtyScreen::wait_exit(std::chrono::milliseconds timeout) {
    // A child can be reaped only once, so later calls answer from the stored code.
    if (m_exit) return m_exit;
    auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        pump(std::chrono::milliseconds(0));
        int status = 0;
        pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            // The child's last output can still sit in the pseudo-terminal after its end; this
            // brings it to the screen before the caller looks.
            pump(std::chrono::milliseconds(0));
            // A child ended by SIGKILL (9) gives 137, and one whose execv failed gives 127.
            m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_exit;
        }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        pump(std::chrono::milliseconds(20));
    }
}

void PtyScreen::hang_up() {
    if (m_master >= 0) ::close(m_master);
    // The -1 sends pump to its sleep, makes line_mode false and keeps the destructor from closing
    // the descriptor twice.
    m_master = -1;
}

void PtyScreen::resize(int rows, int columns) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(m_master, TIOCSWINSZ, &ws);
}

bool PtyScreen::line_mode() const {
    struct termios t {};
    if (m_master < 0) return false;
    // On the master side this reads the settings the child's side has, so it shows whether the
    // program restored them.
    if (::tcgetattr(m_master, &t) != 0) return false;
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

}  // namespace qt::test
