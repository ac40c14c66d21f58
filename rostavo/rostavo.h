// Rostavo, the phone and address book: names with a phone number and two
// lines of address, kept in ROSTAVO.QTL. qtmenu starts it in its own place
// (F8); Esc runs QTMENU.EXE in Rostavo's place again.
#pragma once
#include "platform/machine/machine.h"

namespace rostavo {

// Runs Rostavo on a machine until it ends; returns the exit code (0).
int run(qt::Machine& machine);

}  // namespace rostavo
