// Stand-ins for the services that come later (clock and alarms, timer and
// spooler, screen saver). Each does nothing yet and goes back to the loop.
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
void toggle_alarm_sound(qt::Machine&, QtMenu&) {}

// --- timer and spooler -----------------------------------------------------
std::optional<Next> timer_check(qt::Machine&, QtMenu&) { return std::nullopt; }
void read_timer(qt::Machine&, QtMenu&) {}
void disarm_timer(qt::Machine&, QtMenu&) {}
Next run_saved_commands(qt::Machine&, QtMenu&) { return Next::LoopHead; }
Next dos_spooler(qt::Machine&, QtMenu&) { return Next::LoopHead; }
Next set_timer(qt::Machine&, QtMenu&) { return Next::LoopHead; }
void spooler_reset(qt::Machine&, QtMenu&) {}

// --- screen saver --------------------------------------------------------------
void set_saver_thresholds(qt::Machine&, QtMenu&) {}
std::optional<Next> saver_step(qt::Machine&, QtMenu&) { return std::nullopt; }
Next toggle_saver(qt::Machine&, QtMenu&) { return Next::LoopHead; }
void blank_at_once(qt::Machine&, QtMenu&) {}
void blank_with_message(qt::Machine&, QtMenu&) {}

// --- prompt continuations of the services ------------------------------------------
Next service_prompt_entered(qt::Machine&, QtMenu&, int) { return Next::MenuInit; }

}  // namespace qtmenu
