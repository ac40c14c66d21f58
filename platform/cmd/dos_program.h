// DOS programs (.COM files and MZ .EXE files) run in DOSBox: each mapped
// drive mounted under its own letter, the current drive and directory of
// the DOS view, the arguments as typed, and the program's exit code back as
// ERRORLEVEL through a batch file in a scratch directory of its own.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/file_view.h"

namespace qt {
class Machine;
struct Config;
}

namespace cmd {

// True for a file the host cannot run itself but DOS can: a .COM file, or
// an .EXE file that begins with "MZ" (file: as the view found it). A file
// with an ELF or "#!" start is the host's, whatever its name says.
bool is_dos_executable(const dos::FileView::ProgramFile& file, std::string_view dos_name);

// Why a DOS program cannot be started here, in one line ("DOSBox is not
// installed", "DOS programs need a graphical display"), or "" when it can.
// The emulator's path, when it is found, goes into emulator.
std::string dos_emulator_problem(const qt::Config& config, std::string* emulator = nullptr);

struct Streams;

// Runs a DOS program found at dos_path (its full DOS path, "C:\GAMES\DIG.EXE")
// with the command tail. Returns its exit code, or nothing with the reason
// in problem when it was not started or did not end by itself. With io,
// a redirected standard output or input of the command is the program's
// too: inside DOSBox it writes to and reads from files of its scratch
// drive, and what it wrote goes to the command's output when it ends.
std::optional<int> run_dos_program(qt::Machine& machine, const std::string& dos_path, std::string_view tail,
                                   std::string& problem, const Streams* io = nullptr);

// The problem a menu entry's command would meet: its program, looked up in
// the entry's location (as the launch will), is a DOS program that cannot
// be started. "" for everything else.
std::string dos_program_launch_problem(qt::Machine& machine, const std::string& location,
                                       const std::string& command);

}  // namespace cmd
