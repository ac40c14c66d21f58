// The table of the programs of the system.
#include "launcher/programs.h"

#include "files/qtfiles.h"
#include "help/qthelp.h"
#include "menu/qtmenu.h"
#include "platform/cmd/command_processor.h"
#include "rostavo/rostavo.h"
#include "tools/qttools.h"
#include "zephrin/zephrin.h"

namespace qt {

namespace {

using Session = Machine::Session;

// Every program of the system, one row each: its DOS name, its entry (none
// while it is not built) and whether it shares the session's screen. A
// new program adds its row here and its folder to the program list of
// CMakeLists.txt.
struct ProgramRow {
    const char* dos_name;
    ProgramEntry entry;
    Session session;
};

const ProgramRow kPrograms[] = {
    {"QTMENU.EXE", qtmenu::run, Session::Shared},
    {"QTFILES.EXE", qtfiles::run, Session::Shared},
    {"QTTOOLS.EXE", qttools::run, Session::Shared},
    {"QTHELP.EXE", qthelp::run, Session::Shared},
    {"ROSTAVO.EXE", rostavo::run, Session::Shared},
    {"ZEPHRIN.EXE", zephrin::run, Session::Shared},
};

}  // namespace

void register_system_programs(Machine& machine) {
    cmd::install_command_processor(machine);
    for (const ProgramRow& row : kPrograms) machine.register_program(row.dos_name, row.entry, row.session);
}

void register_system_program_names(Machine& machine) {
    cmd::install_command_processor(machine);
    for (const ProgramRow& row : kPrograms) machine.register_program(row.dos_name, nullptr, row.session);
}

std::vector<std::string> system_program_names() {
    std::vector<std::string> names;
    for (const ProgramRow& row : kPrograms) names.emplace_back(row.dos_name);
    return names;
}

}  // namespace qt
