// The entries of the programs of the system, for running them in this
// process (the headless machine of the tests and benchmarks); their table
// is program_table.cpp.
#include "launcher/programs.h"

#include "files/qtfiles.h"
#include "help/qthelp.h"
#include "menu/qtmenu.h"
#include "rostavo/rostavo.h"
#include "tools/qttools.h"
#include "zephrin/zephrin.h"

namespace qt {

namespace {

struct ProgramEntryRow {
    const char* dos_name;
    int (*entry)(Machine&);
};

const ProgramEntryRow kEntries[] = {
    {"QTMENU.EXE", qtmenu::run},   {"QTFILES.EXE", qtfiles::run}, {"QTTOOLS.EXE", qttools::run},
    {"QTHELP.EXE", qthelp::run},   {"ROSTAVO.EXE", rostavo::run}, {"ZEPHRIN.EXE", zephrin::run},
};

}  // namespace

void register_system_programs(Machine& machine) {
    register_system_program_names(machine);
    for (const ProgramEntryRow& row : kEntries) {
        const Machine::Program* program = machine.system_program(row.dos_name);
        machine.register_program(row.dos_name, row.entry, program ? program->session : Machine::Session::Shared);
    }
}

}  // namespace qt
