// The programs of the system that can run in this process.
#pragma once
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace qt {

// Installs the command processor on a machine and registers the programs of
// the system from the program table (QTMENU.EXE, QTFILES.EXE, QTTOOLS.EXE,
// QTHELP.EXE, ROSTAVO.EXE, ZEPHRIN.EXE; those not built have no entry), so
// the command processor and the headless machine can run them in-process.
void register_system_programs(Machine& machine);

// The same table without the entries (every program as if not built), for
// tests that register stand-ins of their own.
void register_system_program_names(Machine& machine);

// The DOS names of every program in the table, built or not.
std::vector<std::string> system_program_names();

}  // namespace qt
