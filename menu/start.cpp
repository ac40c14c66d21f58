// The start of qtmenu: the pending-launch check, the access lock, the choice
// between a return start (straight to the menu, closing the log record of the
// program just used) and a fresh or first start with the title sequence.
#include "menu/start.h"

#include "menu/qtmenu_state.h"
#include "menu/services.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

// Title delays outside what the Esc speed-up can produce are damage in
// SPEED.QTL and read as 0 (the default).
constexpr long kHighestTitleDelay = 2700;

long read_title_delay_count(qt::Machine& m) {
    const double value = qt::numeric_value(qt::files::read_title_delay(m.files));
    long count = value >= 0 && value < kHighestTitleDelay ? static_cast<long>(value + 0.5) : 0;
    return count == 0 ? 1000 : count;
}

}  // namespace

void pending_launch_check(qt::Machine& m, QtMenu& s) {
    const qt::PendingLaunch pending = qt::files::read_pending_launch(m.files);
    if (pending.pending != "0") {
        s.timer_disarm_request = true;
        read_timer(m, s);
        disarm_timer(m, s);
    }
    if (s.start_reentry) s.start_reentry = false;
}

Next program_start(qt::Machine& m, QtMenu& s) {
    pending_launch_check(m, s);
    m.mouse.call(0);
    m.mouse.call(5, 0);

    s.fresh_start_flag = qt::files::read_menu_flags(m.files).fresh_start;
    s.title_delay_count = read_title_delay_count(m);

    if (qt::files::menu_flags_count(m.files) > 0) {
        m.console.cls();
        if (auto locked = access_lock_at_start(m, s)) return *locked;
        return start_after_lock(m, s);
    }
    return title_start(m, s);
}

Next start_after_lock(qt::Machine& m, QtMenu& s) {
    if (s.fresh_start_flag != "Y") {
        qt::files::close_last_log(m.files, m.clock.time_text());
        return Next::MenuInitReset;
    }
    s.title_mouse_function = 3;
    return title_start(m, s);
}

Next title_start(qt::Machine& m, QtMenu& s) {
    qt::MenuFlags flags = qt::files::read_menu_flags(m.files);
    flags.fresh_start = "N";
    qt::files::write_menu_flags(m.files, flags);
    s.at_class = m.bios.model_byte() == 0xFC;
    if (!s.at_class) s.title_delay_count = 75;
    m.console.color(7, 0, 0);
    m.console.cls();
    draw_title_screen(m);
    return title_loop(m, s);
}

}  // namespace qtmenu
