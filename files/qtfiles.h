// qtfiles: the file manager Nimbrel, started by qtmenu in its own place; it
// browses the mapped drives through DIR and the other DOS commands and runs
// QTMENU.EXE again in its place when the user leaves.
#pragma once
#include "platform/machine/machine.h"

namespace qtfiles {

// Runs qtfiles on a machine until it ends; returns the exit code (0).
int run(qt::Machine& machine);

}  // namespace qtfiles
