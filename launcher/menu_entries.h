// The menu entries from the host shell: quintrel list, add, remove and edit.
// They read and write the same four record files as the menu's screens
// (QTL.2 names, QTL.5 locations, QTL.6 commands, MEMRES.QTL memory flags)
// in \QUINTREL on the home drive, with the same field widths and checks.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/devices/config.h"

namespace dos {
class FileView;
}

namespace launcher {

// An entry as the shell sees it: UTF-8 text, the location as a DOS path
// ("C:\GAMES") where it is the usual change-directory form.
struct ListedEntry {
    long number = 0;
    std::string name;
    std::string location;   // as stored, trailing blanks removed
    std::string directory;  // "C:\GAMES"; empty when the location is not "X:CD\..."
    std::string command;
    std::string memory_flag;  // "1" child; anything else all memory
};

// The entries that are not empty, in number order. Reads only: a missing
// record file is no entries.
std::vector<ListedEntry> list_entries(dos::FileView& files);
void print_entries(const std::vector<ListedEntry>& entries, bool json, std::ostream& out);

// What add and edit are given; an absent field is kept (edit) or refused
// when required (add).
struct EntryChange {
    std::optional<long> number;
    std::optional<std::string> name, dir, command, memory;
};

// The outcome of a change: status 0 done, 2 refused (a value breaks a
// rule; nothing written), 1 failed; message is the one line to print.
struct Outcome {
    int status = 0;
    std::string message;
};

// The value checks of the screens, before anything is opened: lengths of
// 25 and 40, the characters the prompt line takes, numbers 1 to 220, and
// the memory word. The location is checked by the view (to_location).
Outcome check_change(const EntryChange& change, bool adding);
// A DOS path ("C:\GAMES", "c:", "D:\") or a host directory inside a mapped
// drive, as the location field's "C:CD\GAMES"; the reason in why when the
// path cannot be one.
std::optional<std::string> to_location(dos::FileView& files, const qt::Config& config, const std::string& dir,
                                       std::string& why);

Outcome add_entry(dos::FileView& files, const qt::Config& config, const EntryChange& change);
Outcome edit_entry(dos::FileView& files, const qt::Config& config, long number, const EntryChange& change);
Outcome remove_entry(dos::FileView& files, long number);

// quintrel list|add|remove|edit ARGS on the data root: parses the words
// after the subcommand, takes the data root's lock for a change, sets up a
// new data root (install, as the launcher's first run does) for add, and
// prints the outcome. Returns the exit status.
using Installer = bool (*)(const std::string& data_root);
int run_entries_command(const std::string& subcommand, const std::vector<std::string>& args,
                        const std::string& data_root, Installer install, std::ostream& out, std::ostream& err);

// True for the words that are subcommands.
bool is_entries_command(const std::string& word);

}  // namespace launcher
