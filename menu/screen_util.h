// Small helpers of qtmenu's screens: runs of graphic characters, waiting for
// a key with one pass per poll, and the mouse pointer calls.
#pragma once
#include <string>

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

// n copies of the character with this code page 437 code.
std::string rep(int code, int n);
// One character of this code.
std::string chr(int code);

// Waits (one pass per poll) for a key and returns it.
std::string wait_key(qt::Machine& machine);

void show_pointer(qt::Machine& machine);
void hide_pointer(qt::Machine& machine);
void reset_mouse(qt::Machine& machine);
// Shows the pointer, limits it to x 25-600 and y 24-180 and places it at
// x 464, y 170 (on the page label's row, right of the menu list).
void setup_pointer(qt::Machine& machine);

// For its lifetime, draws elsewhere on the screen leave the cursor where it
// was. The idle main screen's services (the clock, the alarms, the labels'
// redraw) write away from the prompt line, where the Cap/Num mark leaves
// the cursor within a few passes: a cursor taken there and back would show
// the user nothing but a flicker, and cost the terminal a frame each way.
class CursorKept {
public:
    explicit CursorKept(qt::Machine& machine);
    ~CursorKept();
    CursorKept(const CursorKept&) = delete;
    CursorKept& operator=(const CursorKept&) = delete;

private:
    qt::Machine& m_machine;
    int m_row, m_column;
};

// The empty counting loop of the mouse delay.
void mouse_delay_loop(qt::Machine& machine, const QtMenu& s);

}  // namespace qtmenu
