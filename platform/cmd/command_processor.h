// The command processor as a library: one command line run at a time, the
// interactive prompt, and the lookup of programs.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qt {
class Machine;
}

namespace cmd {

// Runs one command line (with redirection and pipes) as COMMAND /C would;
// an empty line runs the interactive prompt until EXIT. Returns the
// errorlevel. Never throws a BasicError: failures print DOS's messages.
int run_line(qt::Machine& machine, std::string_view line);

// The same for a line handed over by the host (qtcmd /C): its errorlevel,
// or 1 when that is 0 and the line's redirected output could not be
// written (a full disk), so that the caller sees the failure.
int run_line_status(qt::Machine& machine, std::string_view line);

// The interactive prompt until EXIT.
int interactive(qt::Machine& machine);

// Finds a program as DOS does: the name as given, then .COM, .EXE, .BAT,
// in the current directory (or the directory the name gives), then plain
// host commands on the host PATH. Returns the host path, or nothing. A DOS
// program (a .COM file or an MZ .EXE file) runs in DOSBox.
struct FoundProgram {
    std::string dos_name;   // "QTHELP.EXE"
    std::string host_path;
    enum class Kind { Batch, SystemProgram, HostProgram, DosProgram } kind = Kind::HostProgram;
    std::string dos_path;   // "C:\QUINTREL\QTHELP.EXE"; empty for a host command of the PATH
    char drive = 0;         // the drive it was found on (0: the host PATH)
};
std::optional<FoundProgram> find_program(qt::Machine& machine, std::string_view name);

// Installs the command processor on a machine (Machine::run_command and
// run_in_place's program lookup go through it).
void install_command_processor(qt::Machine& machine);

}  // namespace cmd
