// The start of qtmenu: the pending-launch check, the access lock, the choice
// between a fresh start with the title and a return start, and the title.
#pragma once
#include "menu/next.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

// Program start, from the first step; ends in a menu initialisation.
Next program_start(qt::Machine& machine, QtMenu& s);

// The start once the access lock has let the user in (or none is set): a
// return start closes the last log record, a fresh start runs the title.
Next start_after_lock(qt::Machine& machine, QtMenu& s);
// Writes "N" into the fresh-start flag and runs the title.
Next title_start(qt::Machine& machine, QtMenu& s);

// The first steps of the start: close the files, and disarm the timer when
// QTL.10 says a timer launch is pending. The launch path calls it with
// QtMenu::start_reentry set, which the check clears.
void pending_launch_check(qt::Machine& machine, QtMenu& s);

// The title screen and its loop of twinkling stars.
void draw_title_screen(qt::Machine& machine);
Next title_loop(qt::Machine& machine, QtMenu& s);

}  // namespace qtmenu
