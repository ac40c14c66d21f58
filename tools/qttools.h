// qttools: the memo pad with its alarm, the disk format menu, the assisted
// search for programs to add to the menu, and the help screen. qtmenu picks
// the tool with one letter in QTL.19 before it starts QTTOOLS.EXE.
#pragma once
#include "platform/machine/machine.h"

namespace qttools {

// Runs qttools on a machine until it ends; returns the exit code (0).
int run(qt::Machine& machine);

}  // namespace qttools
