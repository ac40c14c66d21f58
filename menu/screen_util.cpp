// Small helpers of qtmenu's screens.
#include "menu/screen_util.h"

#include "menu/qtmenu_state.h"
#include "platform/machine/machine.h"

namespace qtmenu {

// The count is tested before the cast because a negative n turned into size_t would ask for an
// enormous string.
std::string rep(int code, int n) {
    if (n <= 0) return {};
    return std::string(static_cast<std::size_t>(n), static_cast<char>(code));
}

std::string chr(int code) { return rep(code, 1); }

std::string wait_key(qt::Machine& machine) {
    while (true) {
        // Polling comes before waiting, so a key already in the buffer returns without spending a
        // pass.
        std::string key = machine.inkey();
        if (!key.empty()) return key;
        machine.pass_until_input();
    }
}

void show_pointer(qt::Machine& machine) { machine.mouse.call(1); }
void hide_pointer(qt::Machine& machine) { machine.mouse.call(2); }
void reset_mouse(qt::Machine& machine) { machine.mouse.call(0); }

void setup_pointer(qt::Machine& machine) {
    machine.mouse.call(1);
    // Mouse functions 7 and 8 take minimum and maximum last; the 0 fills an argument they don't
    // use.
    machine.mouse.call(7, 0, 25, 600);
    machine.mouse.call(8, 0, 24, 180);
    machine.mouse.call(4, 0, 464, 170);
}

CursorKept::CursorKept(qt::Machine& machine)
    : m_machine(machine), m_row(machine.console.row()), m_column(machine.console.column()) {}

// Only row and column are put back, so a colour changed meanwhile stays changed.
CursorKept::~CursorKept() { m_machine.console.locate(m_row, m_column); }

void mouse_delay_loop(qt::Machine& machine, const QtMenu& s) { machine.clock.count_loop(s.mouse_delay); }

}  // namespace qtmenu
