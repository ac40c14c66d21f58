// The launch batch L2.BAT: the seven lines that let a program run with all
// memory after qtmenu has ended. The launcher runs it, removes it and starts
// qtmenu again; qtmenu never removes it itself.
#include "menu/launch.h"
#include "platform/dos/file_view.h"
#include "platform/devices/error.h"
#include "platform/machine/record_file.h"

namespace qtmenu {

std::string launch_drive(const std::string& location) { return location.substr(0, 2); }

std::string launch_directory_command(const std::string& location) {
    std::string trimmed = qt::rtrim(location);
    return trimmed.size() > 2 ? trimmed.substr(2) : std::string();
}

std::string launch_batch_text(const qt::MenuEntry& entry, int dos_version_flag,
                              const std::string& home_drive) {
    std::string text;
    auto line = [&text](const std::string& content) { text += content + "\r\n"; };
    if (dos_version_flag == 2) line("@ECHO OFF");
    line("ECHO OFF");
    line(launch_drive(entry.location));
    line(launch_directory_command(entry.location));
    line(qt::fit_field(entry.command, 40));
    line(home_drive);
    line("CD\\QUINTREL");
    return text;
}

// Whole or not at all: an empty or cut-off L2.BAT left by a full disk would
// be run by the launcher at the next exit.
void write_launch_batch(dos::FileView& files, const std::string& text) {
    qt::replace_host_file(files.writable_file(kLaunchBatch), text);
}

}  // namespace qtmenu
