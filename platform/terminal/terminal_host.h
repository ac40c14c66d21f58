// The host of a program on a real terminal: the system clock, waits that
// sleep in poll(2) until input or a signal arrives, input decoded into BIOS
// keys and mouse reports, the renderer, and the hand-over of the terminal
// to host programs.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/devices/host.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/devices/video_memory.h"

namespace qt {

struct TerminalHostOptions {
    std::chrono::milliseconds escape_timeout{40};
    render::Options render;
    int input_fd = -1;  // where input is read; -1: terminal::tty_fd()
};

class TerminalHost : public Host {
public:
    // Input is read from and output written to terminal::tty_fd(), which
    // the caller has started or adopted (platform/terminal/terminal.h).
    explicit TerminalHost(TerminalHostOptions options = {});

    // The screen to present; set once the Machine holds its video memory.
    void attach(ScreenState& state) { m_state = &state; }

    std::chrono::system_clock::time_point wall_now() override { return std::chrono::system_clock::now(); }
    void wait(std::chrono::microseconds max_wait) override;
    void poll_input(std::vector<InputEvent>& out) override;
    void present() override;
    void delaying(bool on) override;
    int run_host_program(const HostCommand& command) override;
    int run_session_child(const HostCommand& command) override;
    bool headless() const override { return false; }

    // Draws everything again at the next present().
    void repaint() { m_repaint = true; }

private:
    // Waits up to timeout for the terminal or a signal, then reads what
    // the terminal has sent; true when something new is to be handled.
    bool poll_terminal(std::chrono::microseconds timeout);
    void note_closed();
    bool presented_current() const;
    // The frame differs from the shown one only in where the cursor is.
    bool only_the_cursor_moved() const;
    void present_frame(bool force);
    void check_screen_size();
    void hold_back_input();
    // The message shown instead of the screen when the terminal is too
    // small or the locale is not UTF-8; empty when the screen can show.
    std::string blocking_message() const;

    TerminalHostOptions m_options;
    keys::KeyDecoder m_decoder;
    std::vector<InputEvent> m_queue;
    ScreenState* m_state = nullptr;
    std::uint32_t m_presented_generation = 0;
    bool m_presented_once = false;
    // A cursor move not yet shown, and since when (see present()).
    static constexpr std::chrono::milliseconds kCursorSettle{30};
    bool m_cursor_pending = false;
    bool m_delaying = false;
    std::chrono::steady_clock::time_point m_cursor_since;
    bool m_repaint = false;
    static constexpr std::chrono::microseconds kQuietPollReuse{1000};
    std::chrono::steady_clock::time_point m_last_quiet_poll{};
    bool m_closed = false;
    bool m_utf8 = true;
    bool m_size_ok = true;
    int m_rows = 25, m_columns = 80;
    std::string m_shown_message;
};

// Spawns a program (argv[0] is its path) with the current environment plus
// the extra variables, in a working directory (empty: the current one),
// standard input and output redirected to the command's files when it names
// them (output appended), and waits for it. Returns its exit code (128 +
// signal when one ended it), or -1 when it could not be started.
// ChildGroup::Foreground: in a process group of its own, made the
// terminal's foreground group while it runs.
// SessionEnvironment::Strip leaves out the variables that join a session,
// so a host program never mistakes the handed-over terminal for one.
enum class ChildGroup { Same, Foreground };
enum class SessionEnvironment { Keep, Strip };
int spawn_and_wait(const HostCommand& command, ChildGroup group, SessionEnvironment environment);
// The signal that ended the last child spawn_and_wait waited for; 0 when
// it exited (so a code of 129 can be told from a death by SIGHUP).
int last_child_signal();

}  // namespace qt
