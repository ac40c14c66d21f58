// Stand-ins for the services that come later (clock and alarms, timer and
// spooler, utilities menu, screen saver, user log, password lock, colours and
// logo, device status). Each does nothing yet and goes back to the loop;
// those that close a dialog put the saved screen back as the dialog will.
#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/services.h"
#include "platform/machine.h"

namespace qtmenu {

// --- clock and alarms ------------------------------------------------------
void draw_clock_and_date(qt::Machine&, QtMenu&) {}
std::optional<Next> memo_date_check(qt::Machine&, QtMenu&) { return std::nullopt; }
std::optional<Next> memo_time_check(qt::Machine&, QtMenu&) { return std::nullopt; }
std::optional<Next> appointment_alarm_check(qt::Machine&, QtMenu&) { return std::nullopt; }
void clock_hint(qt::Machine&, QtMenu&) {}
Next adjust_hour(qt::Machine&, QtMenu&, int) { return Next::LoopHead; }
Next adjust_minute(qt::Machine&, QtMenu&, int) { return Next::LoopHead; }

// --- timer and spooler -----------------------------------------------------
std::optional<Next> timer_check(qt::Machine&, QtMenu&) { return std::nullopt; }
void read_timer(qt::Machine&, QtMenu&) {}
void disarm_timer(qt::Machine&, QtMenu&) {}
Next run_saved_commands(qt::Machine&, QtMenu&) { return Next::LoopHead; }
Next dos_spooler(qt::Machine&, QtMenu&) { return Next::LoopHead; }
Next set_timer(qt::Machine&, QtMenu&) { return Next::LoopHead; }
void spooler_reset(qt::Machine&, QtMenu&) {}

// --- utilities menu and exit to DOS -----------------------------------------
void jump_to_dos(qt::Machine&, QtMenu&) {}
void utilities_menu(qt::Machine& m, QtMenu& s) {
    // The guided tour saved the screen for the menu, which puts it back.
    if (s.tour_flag) {
        s.tour_flag = false;
        load_screen_image(m);
    }
}
Next toggle_exit_block(qt::Machine&, QtMenu&) { return Next::LoopHead; }

// --- screen saver --------------------------------------------------------------
void set_saver_thresholds(qt::Machine&, QtMenu&) {}
std::optional<Next> saver_step(qt::Machine&, QtMenu&) { return std::nullopt; }
Next toggle_saver(qt::Machine&, QtMenu&) { return Next::LoopHead; }
void blank_at_once(qt::Machine&, QtMenu&) {}

// --- user log ---------------------------------------------------------------------
void user_log(qt::Machine& m, QtMenu&) { load_screen_image(m); }
Next user_log_print_interrupted(qt::Machine&, QtMenu& s) {
    s.printing_flag = false;
    return Next::LoopHead;
}

// --- password lock ------------------------------------------------------------------
std::optional<Next> access_lock_at_start(qt::Machine&, QtMenu&) { return std::nullopt; }
Next total_access_denied(qt::Machine&, QtMenu&) { return Next::MenuInit; }

// --- colours and logo -----------------------------------------------------------
void ascii_chart(qt::Machine&, QtMenu&) {}
Next logo_placement(qt::Machine&, QtMenu&) { return Next::MenuInit; }
Next logo_entry_escaped(qt::Machine&, QtMenu&) { return Next::LoopHead; }

// --- device status --------------------------------------------------------------
void capnum_display(qt::Machine&, QtMenu&) {}
void battery_status(qt::Machine&, QtMenu&) {}

// --- prompt continuations of the services ------------------------------------------
Next service_prompt_entered(qt::Machine&, QtMenu&, int) { return Next::MenuInit; }

}  // namespace qtmenu
