// End-to-end harness: a real binary in a pseudo-terminal of 80x25, typed at
// as a user would, its output read through libvterm into a screen of cells
// that a test can read as text and colours.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace qt::test {

// A terminal emulator screen (libvterm) fed with bytes.
class VirtualTerminal {
public:
    explicit VirtualTerminal(int rows = 25, int columns = 80);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void feed(const std::string& bytes);

    struct Cell {
        char32_t ch = U' ';
        int fg = -1;  // colour index 0-15; -1 the default colour
        int bg = -1;
        bool blink = false;
        bool reverse = false;
    };
    // Rows and columns count from 1.
    Cell cell(int row, int column) const;
    // A row as UTF-8 text, every cell one character (blank cells as spaces).
    std::string row_text(int row) const;
    std::string dump() const;  // every row, one per line
    bool contains(const std::string& utf8_text) const;

    int cursor_row() const;
    int cursor_column() const;
    bool cursor_visible() const { return m_cursor_visible; }
    bool alternate_screen() const { return m_alternate_screen; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

private:
    static int on_property(int prop, void* value, void* user);

    VTerm* m_vt = nullptr;
    VTermScreen* m_screen = nullptr;
    int m_rows, m_columns;
    bool m_cursor_visible = true;
    bool m_alternate_screen = false;
};

// A child process on a pseudo-terminal whose output feeds a VirtualTerminal.
class PtyScreen {
public:
    // Starts argv[0] (a path) with the current environment plus env
    // (NAME=value entries) on a terminal of rows x columns.
    PtyScreen(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, int rows = 25,
              int columns = 80);
    // Kills the child when it still runs, and reaps it.
    ~PtyScreen();
    PtyScreen(const PtyScreen&) = delete;
    PtyScreen& operator=(const PtyScreen&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Closes the terminal as a closed window does (the child gets SIGHUP).
    void hang_up();

    // Bytes as the terminal would send them for keys and the mouse.
    void send(const std::string& bytes);
    void type(const std::string& text) { send(text); }
    // An SGR mouse report: button 0 left, 1 middle, 2 right; press or release.
    void mouse(int row, int column, int button, bool press);

    // Reads what the child has written, for up to `for_at_most`.
    void pump(std::chrono::milliseconds for_at_most = std::chrono::milliseconds(0));
    // Polls the screen until it shows the text (UTF-8); false at timeout.
    bool wait_for_text(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Polls until the screen satisfies a condition (a frame may reach the
    // terminal in several reads: its text before the cursor's place).
    bool wait_until(const std::function<bool(const VirtualTerminal&)>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Waits for the child to end; its exit code (128 + signal), or nullopt.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Changes the window size (the child gets SIGWINCH).
    void resize(int rows, int columns);

    const VirtualTerminal& screen() const { return m_terminal; }
    std::string row(int row) const { return m_terminal.row_text(row); }
    std::string dump() const { return m_terminal.dump(); }
    // Everything the child wrote.
    const std::string& output() const { return m_output; }
    // True when the pseudo-terminal is back in line mode (ICANON and ECHO).
    bool line_mode() const;

private:
    int m_master = -1;
    pid_t m_pid = -1;
    std::optional<int> m_exit;
    VirtualTerminal m_terminal;
    std::string m_output;
};

}  // namespace qt::test
