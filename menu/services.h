// The services of the menu shell that the main loop, the start and the
// prompt editor call at fixed points: clock and alarms, timer and spooler,
// exit and utilities, screen saver, user log, password lock, colours and
// logo, device status. Those not built yet do nothing and go back to the loop.
#pragma once
#include <optional>
#include <string>

#include "menu/next.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

// --- clock and alarms ------------------------------------------------------
void draw_clock_and_date(qt::Machine& machine, QtMenu& s);
// Memo alarm checks (QTL.4); a due alarm may leave the loop.
std::optional<Next> memo_date_check(qt::Machine& machine, QtMenu& s);
std::optional<Next> memo_time_check(qt::Machine& machine, QtMenu& s);
std::optional<Next> appointment_alarm_check(qt::Machine& machine, QtMenu& s);
// The pointer resting on the clock's hours.
void clock_hint(qt::Machine& machine, QtMenu& s);
// Clicks on the clock's hours and minutes: +1 or -1.
Next adjust_hour(qt::Machine& machine, QtMenu& s, int delta);
Next adjust_minute(qt::Machine& machine, QtMenu& s, int delta);
// The utilities item " Sound - Alarms ": the alarm sound flag of QTL.1.
void toggle_alarm_sound(qt::Machine& machine, QtMenu& s);

// --- timer and spooler -----------------------------------------------------
// A due timer leaves the loop.
std::optional<Next> timer_check(qt::Machine& machine, QtMenu& s);
void read_timer(qt::Machine& machine, QtMenu& s);
void disarm_timer(qt::Machine& machine, QtMenu& s);
// Runs the saved commands ("S", the word "Spooler" on the prompt line; the
// caller has cleared QtMenu::spooler_flag).
Next run_saved_commands(qt::Machine& machine, QtMenu& s);
Next dos_spooler(qt::Machine& machine, QtMenu& s);  // F5 armed action
Next set_timer(qt::Machine& machine, QtMenu& s);    // F6 armed action
void spooler_reset(qt::Machine& machine, QtMenu& s);

// --- utilities menu and exit to DOS -----------------------------------------
// Esc, E, the exit box, the middle button: refuses while exit is blocked,
// otherwise ends qtmenu.
Next exit_request(qt::Machine& machine, QtMenu& s);
// The exit check of a jump to DOS: false (after the notice) when blocked.
bool jump_allowed(qt::Machine& machine, QtMenu& s);
void jump_to_dos(qt::Machine& machine, QtMenu& s);
// The F10 routine and the guided tour's run of it: nullopt when the box
// closed with the screen image loaded back; otherwise the entry point an
// item leads to (the prompt line editor, a menu initialisation).
std::optional<Next> utilities_menu(qt::Machine& machine, QtMenu& s);
// What follows a closed utilities menu: text colour, the clock, the
// pointer set up again; the idle pass.
Next utilities_closed(qt::Machine& machine, QtMenu& s);
Next toggle_exit_block(qt::Machine& machine, QtMenu& s);

// --- screen saver --------------------------------------------------------------
void set_saver_thresholds(qt::Machine& machine, QtMenu& s);
std::optional<Next> saver_step(qt::Machine& machine, QtMenu& s);
Next toggle_saver(qt::Machine& machine, QtMenu& s);
void blank_at_once(qt::Machine& machine, QtMenu& s);
// The utilities item " Total Blkout & Msg ": returns after a key.
void blank_with_message(qt::Machine& machine, QtMenu& s);

// --- user log ---------------------------------------------------------------------
void user_log(qt::Machine& machine, QtMenu& s);
// A printer fault while the log prints: the print goes on at its last step.
Next user_log_print_interrupted(qt::Machine& machine, QtMenu& s);

// --- password lock ------------------------------------------------------------------
// At every start once a lock is set: nullopt when no lock is set;
// otherwise the password prompt (Next::Editor), or where the click sequence
// led (the rest of the start, or the refusal).
std::optional<Next> access_lock_at_start(qt::Machine& machine, QtMenu& s);
// Enter at the password prompts (contexts 100, 200, 300), and Esc at the
// one asked at the start, which checks the entry as Enter does.
Next password_entered(qt::Machine& machine, QtMenu& s, int context);
// A wrong answer with the complete-system flag: never returns.
Next total_access_denied(qt::Machine& machine, QtMenu& s);

// --- colours and logo -----------------------------------------------------------
void ascii_chart(qt::Machine& machine, QtMenu& s);
Next logo_placement(qt::Machine& machine, QtMenu& s);     // Enter in the logo text
Next logo_entry_escaped(qt::Machine& machine, QtMenu& s); // Esc in the logo text

// --- device status --------------------------------------------------------------
void capnum_display(qt::Machine& machine, QtMenu& s);
void battery_status(qt::Machine& machine, QtMenu& s);

}  // namespace qtmenu
