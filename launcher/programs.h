// The programs of the system that can run in this process.
#pragma once
#include "platform/machine.h"

namespace qt {

// Registers QTMENU.EXE, QTFILES.EXE, QTTOOLS.EXE and QTHELP.EXE (those that
// are built) on a machine, so the command processor and the headless
// machine can run them in-process.
void register_system_programs(Machine& machine);

}  // namespace qt
