// The main loop's entry points and its idle pass: one real time step per
// pass (a quiet stretch of them slept through at once, menu/quiet_passes.cpp),
// counters for the descriptions, the screen saver and the Cap/Num display,
// the services at their fixed points, the mouse poll, then the hit regions
// and the key dispatch.
#include "menu/main_loop.h"

#include "menu/main_screen.h"
#include "menu/manual_add.h"
#include "menu/menu_init.h"
#include "menu/pages.h"
#include "menu/qtmenu_state.h"
#include "menu/quiet_passes.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/machine/machine.h"

namespace qtmenu {

Next loop_start(qt::Machine& m, QtMenu& s) {
    draw_add_or_launch_hint(m, s);
    draw_clock_and_date(m, s);
    // The set-up is done once: a timer or a home drive set after it stays.
    if (qt::files::menu_count_names(m.files) == 0 && !qt::files::home_drive_recorded(m.files)) {
        if (auto end = first_run_setup(m, s)) return *end;
    }
    if (s.spooler_flag == 1) {
        draw_logo(m, s);
        clear_prompt_line(m, s);
        draw_add_or_launch_hint(m, s);
        draw_clock_and_date(m, s);
    }
    s.pass_limit = s.at_class ? 2800 : 1000;
    if (s.page_redraw_state == 1) s.current_page = 1;
    draw_page(m, s);
    setup_pointer(m);
    return Next::LoopHead;
}

Next loop_head(qt::Machine& m, QtMenu& s) {
    set_saver_thresholds(m, s);
    show_pointer(m);
    if (auto next = memo_date_check(m, s)) return *next;
    return Next::TimedChecks;
}

Next timed_checks(qt::Machine& m, QtMenu& s) {
    if (auto next = timer_check(m, s)) return *next;
    if (auto next = memo_time_check(m, s)) return *next;
    return Next::IdlePass;
}

Next idle_pass(qt::Machine& m, QtMenu& s) {
    count_quiet_passes(m, s, m.pass(main_loop_quiet_passes(m, s)));
    s.quiet_pass = false;
    if (s.held_key.empty()) {
        s.key = m.inkey();
    } else {
        s.key = s.held_key;
        s.held_key.clear();
    }
    ++s.pass_counter;
    s.idle_count += 1;
    if (++s.capnum_counter >= 30) {
        s.capnum_counter = 0;
        capnum_display(m, s);
    }
    if (s.pass_counter >= s.pass_limit) {
        s.pass_counter = 0;
        const CursorKept cursor(m);
        redraw_help_box(m, s);
        redraw_function_labels(m, s);
    }
    if (auto next = saver_step(m, s)) return *next;
    s.clock.announced_per_pass = 0;
    if (m.clock.time_text() < "18:30") {
        if (auto next = appointment_alarm_check(m, s)) return *next;
    }
    if (s.pass_counter == 400 || s.pass_counter == 401) {
        {
            const CursorKept cursor(m);
            draw_clock_and_date(m, s);
        }
        // The key of this pass waits for the next one instead of being lost,
        // still ahead of any key typed after it.
        s.held_key = s.key;
        return Next::TimedChecks;
    }
    m.mouse.call(5, 0);
    m.mouse.call(3);
    const qt::MouseRegisters mouse = m.mouse.call(3);
    s.mouse_buttons = mouse.bx;
    if (s.release_awaited) {
        if (s.mouse_buttons == 0) s.release_awaited = false;
        s.mouse_buttons = 0;
    }
    s.mouse_x = mouse.cx;
    s.mouse_y = mouse.dx;
    if (s.mouse_buttons == 4) return exit_request(m, s);
    s.clicked_entry = 0;
    if (auto next = hit_regions(m, s)) return *next;
    if (!s.key.empty()) return key_dispatch(m, s, s.key);
    s.quiet_pass = true;
    return Next::IdlePass;
}

}  // namespace qtmenu
