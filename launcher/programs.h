// The programs of the system that can run in this process.
#pragma once
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace qt {

// Installs the command processor on a machine and registers the programs of
// the system from the program table (QTMENU.EXE, QTFILES.EXE, QTTOOLS.EXE,
// QTHELP.EXE, ROSTAVO.EXE, ZEPHRIN.EXE) with their entries, so that the
// headless machine can run them in-process (programs.cpp, which links every
// program: the tests and benchmarks).
void register_system_programs(Machine& machine);

// The same table without the entries (program_table.cpp): what a binary
// registers, since on the terminal every program of the system runs as a
// process of its own; and for tests that register stand-ins of their own.
void register_system_program_names(Machine& machine);

// The DOS names of every program in the table, built or not.
std::vector<std::string> system_program_names();

}  // namespace qt
