// Starting the user's programs and the built-in tools: by number, by a click
// on a name, through the launch batch L2.BAT, as a child or in qtmenu's place.
#pragma once
#include <string>

#include "menu/next.h"
#include "platform/machine/shared_files.h"

namespace qt {
class Machine;
}
namespace dos {
class FileView;
}

namespace qtmenu {

struct QtMenu;

// Values of the launch path that live for the whole run.
struct LaunchState {
    long entry_count = 0;  // records of QTL.2 at the launch prompt
    long entry = 0;        // the entry being launched
    qt::MenuEntry current; // its name, location, command and memory flag
};

// The launch batch, created in \QUINTREL for the launcher to run.
inline constexpr const char* kLaunchBatch = "L2.BAT";

enum class Tool {
    Manual,        // qthelp, manual viewer (F1)
    BatchBuilder,  // qthelp, batch file builder (B, F4)
    FileManager,   // qtfiles in qtmenu's place (F2)
    MemoPad,       // qttools, memo pad (M, F3)
    HelpScreen,    // qttools, help screen (H)
    FormatMenu,    // qttools in format mode, in qtmenu's place (F7)
    Rostavo,       // ROSTAVO.EXE in qtmenu's place (F8)
    Zephrin,       // ZEPHRIN.EXE in qtmenu's place (F9)
};

// Key L, and the loop's clicked entry (with QtMenu::clicked set).
Next launch_prompt(qt::Machine& machine, QtMenu& s);
// Enter at "Enter # to Launch ( 1 - 220 ) :" (context 6 of the prompt line
// editor): the typed number is in QtMenu::editor.entry_text. A number beyond
// the entry count asks again, anything else is launched.
Next launch_number_entered(qt::Machine& machine, QtMenu& s);
// Launch entry n: a child run that comes back to the loop head, or L2.BAT
// and the end of qtmenu. An entry that cannot be launched ends in
// timer_launch_failed.
Next launch_entry(qt::Machine& machine, QtMenu& s, long entry);
Next start_tool(qt::Machine& machine, QtMenu& s, Tool which);
// A launch that could not start: disarms a timer that fired and draws the
// menu again.
Next timer_launch_failed(qt::Machine& machine, QtMenu& s);

// Characters 1-2 of a location, and the rest without trailing blanks.
std::string launch_drive(const std::string& location);
std::string launch_directory_command(const std::string& location);
// The lines of L2.BAT, each ended by CR LF; "@ECHO OFF" only for DOS
// version flag 2.
std::string launch_batch_text(const qt::MenuEntry& entry, int dos_version_flag,
                              const std::string& home_drive);
// Creates L2.BAT anew in the current directory.
void write_launch_batch(dos::FileView& files, const std::string& text);

}  // namespace qtmenu
