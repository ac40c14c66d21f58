// The table of the programs of the system: their DOS names and how each
// shares the session. Their entries are in programs.cpp, so that a binary
// that runs none of them in its own process (qtcmd, the launcher, each
// program's own binary) links none of the others.
#include "launcher/programs.h"

#include "platform/cmd/command_processor.h"

namespace qt {

namespace {

using Session = Machine::Session;

// Every program of the system, one row each: its DOS name and whether it
// shares the session's screen. A new program adds its row here, its entry
// in programs.cpp and its folder to the program list of CMakeLists.txt.
struct ProgramRow {
    const char* dos_name;
    Session session;
};

const ProgramRow kPrograms[] = {
    {"QTMENU.EXE", Session::Shared},  {"QTFILES.EXE", Session::Shared}, {"QTTOOLS.EXE", Session::Shared},
    {"QTHELP.EXE", Session::Shared},  {"ROSTAVO.EXE", Session::Shared}, {"ZEPHRIN.EXE", Session::Shared},
};

}  // namespace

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
