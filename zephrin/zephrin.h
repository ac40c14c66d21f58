// Zephrin, the appointment book: a day of hourly appointments from 8:00 to
// 18:00 with a line of text each, for any date, kept in ZEPHRIN.QTL. It
// writes the appointment flags ALARMS.QTL that qtmenu announces. qtmenu
// starts it in its own place (F9); Esc runs QTMENU.EXE in Zephrin's place.
#pragma once
#include "platform/machine/machine.h"

namespace zephrin {

// Runs Zephrin on a machine until it ends; returns the exit code (0).
int run(qt::Machine& machine);

}  // namespace zephrin
