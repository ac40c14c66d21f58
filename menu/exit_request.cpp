// The exit request (Esc, E, the exit box, the middle button, Esc at most
// prompts) and the exit check of a jump to DOS: both refuse while the exit
// to DOS is blocked in QTL.14.
#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

// The message line is cleared first, so that no earlier text shows behind
// the notice.
void blocked_notice(qt::Machine& m, const QtMenu& s) {
    clear_message_line(m, s);
    on_background(m, s, s.colours.text);
    m.console.print_at(8, 6, "Exit to DOS is Blocked");
}

}  // namespace

Next exit_request(qt::Machine& m, QtMenu& s) {
    qt::MenuFlags flags = qt::files::read_menu_flags(m.files);
    if (flags.exit_block == "Y") {
        blocked_notice(m, s);
        return Next::IdlePass;
    }
    flags.fresh_start = "Y";
    qt::files::write_menu_flags(m.files, flags);
    hide_pointer(m);
    reset_mouse(m);
    m.console.color(7, 1);
    m.console.cls();
    reset_working_values(s);
    return Next::End;
}

bool jump_allowed(qt::Machine& m, QtMenu& s) {
    const qt::MenuFlags flags = qt::files::read_menu_flags(m.files);
    if (flags.exit_block != "Y") return true;
    blocked_notice(m, s);
    return false;
}

}  // namespace qtmenu
