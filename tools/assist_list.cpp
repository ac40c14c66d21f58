// The assisted add's list screen: the programs found, fifteen to a page
// with the directory of the highlighted one on top, and the add dialog that
// names the chosen file and writes it as a new (or the last) menu entry.
#include "platform/devices/keyboard.h"
#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"
#include "tools/qttools_flow.h"

namespace qttools {

namespace {

// The list takes rows 8 to 22 and, with names of 12 characters, columns 20 to 31. The frame that
// list_screen draws at columns 19 and 32 and on rows 7 and 23 fits around exactly that area, so
// these numbers change together.
constexpr int kFirstRow = 8;
constexpr int kPageLength = 15;
constexpr int kListColumn = 20;
constexpr int kListColour = 4;
constexpr int kEsc = 27, kEnter = 13;

// Entries count from 1 here, while the vector counts from 0. A number outside the list throws from
// at(); an empty list does not get this far, since search_drive leaves for MemoExit when it found
// nothing.
const AssistEntry& entry_at(const QtTools& s, long n) { return s.entries.at(static_cast<std::size_t>(n - 1)); }
long entry_count(const QtTools& s) { return static_cast<long>(s.entries.size()); }

void show_entry(qt::Machine& m, const QtTools& s, long n, int row, bool highlighted) {
    if (highlighted)
        m.console.color(0, 7);
    else
        m.console.color(kListColour, 0);
    m.console.print_at(row, kListColumn, qt::fit_field(entry_at(s, n).file_name, 12));
    m.console.color(kListColour, 0);
}

// The directory of the highlighted entry on row 6, cut at the screen's edge.
void directory_line(qt::Machine& m, const QtTools& s) {
    m.console.color(kListColour, 0);
    // Blanks columns 5 to 80 first, or the tail of a longer directory would stay behind a shorter
    // one.
    m.console.print_at(6, 5, std::string(76, ' '));
    const std::string& cd = entry_at(s, s.highlighted).cd_command;
    const std::string text = "Directory = " + s.chosen_root + (cd.size() > 3 ? cd.substr(3) : std::string{});
    m.console.print_at(6, 5, text.substr(0, 76));
}

// The page number, with a blank after it for a number that got shorter.
void page_line(qt::Machine& m, const QtTools& s) {
    m.console.color(kListColour, 0);
    m.console.print_at(22, 5, qt::fit_field("Page" + qt::number_text(static_cast<double>(s.page)), 10));
}

// Blanks the twelve name columns only, so the frame on both sides stays.
void clear_list(qt::Machine& m) {
    m.console.color(kListColour, 0);
    for (int row = kFirstRow; row < kFirstRow + kPageLength; ++row) m.console.print_at(row, kListColumn, "            ");
}

// Entry number, position on the page and screen row move in step. Nothing is checked here:
// list_keys has already handled the ends of the page and of the list.
void move_highlight(qt::Machine& m, QtTools& s, int step) {
    show_entry(m, s, s.highlighted, s.highlight_row, false);
    s.highlighted += step;
    s.highlight_position += step;
    s.highlight_row += step;
    show_entry(m, s, s.highlighted, s.highlight_row, true);
    directory_line(m, s);
}

// Fills the list again from entry `first`, its first entry highlighted.
Next new_page(qt::Machine& m, QtTools& s, long first) {
    // A last page may hold fewer than fifteen names, and list_fill writes only the rows it has
    // entries for, so the old names must go first.
    clear_list(m);
    s.highlighted = first;
    s.next_entry = first;
    s.highlight_position = 1;
    s.next_row = kFirstRow;
    return Next::ListFill;
}

void clear_dialog_row(qt::Machine& m, int count) {
    m.console.color(kListColour, 0);
    m.console.print_at(25, 1, std::string(static_cast<std::size_t>(count), ' '));
}

}  // namespace

// Draws the fixed parts once; paging and wrapping go back no further than ListStart or ListFill,
// so nothing after this may clear the whole screen.
Next list_screen(qt::Machine& m, QtTools& s) {
    m.console.color(2, 0);
    m.console.cls();
    m.console.print_at(3, 2, files_count_text(s.entries.size()));
    m.console.print_at(23, 72, rep(196, 9));
    m.console.locate(8, 38, 0);
    m.console.print(chr(17) + "-");
    m.console.print_at(8, 40, "To the left is a list of all your");
    m.console.print_at(9, 40, "executable files on " + s.chosen_root + " drive.");
    m.console.print_at(10, 40, "These are the ones that start a program.");
    m.console.print_at(12, 40, "On the top is the name of the DIRECTORY");
    m.console.print_at(13, 40, "that the highlighted file is located in.");
    m.console.color(12, 0);
    for (int row = 8; row <= 23; ++row) {
        m.console.print_at(row, 19, chr(186));
        m.console.print_at(row, 32, chr(186));
    }
    m.console.print_at(7, 19, chr(201) + rep(205, 12) + chr(187));
    m.console.print_at(23, 19, chr(200) + rep(205, 12) + chr(188));
    m.console.color(7, 0);
    m.console.print_at(24, 72, "Esc=Abort");
    m.console.print_at(15, 40, "Highlight the file and press ENTER to");
    m.console.print_at(16, 40, "ADD the file to the Quintrel menu.");
    m.console.color(2, 0);
    m.console.print_at(18, 40, "You will still have to guess which file");
    m.console.print_at(19, 40, "is the one that starts the program.");
    m.console.print_at(20, 40, "If it's not the correct file, then go");
    m.console.print_at(21, 40, "back to the same directory and select");
    m.console.print_at(22, 40, "another EXE, COM or BAT file.");
    m.console.color(7, 4);
    m.console.print_at(1, 2, " Assist mode ");
    m.console.color(7, 0);
    m.console.print_at(12, 5, chr(25) + " " + chr(24) + " Scroll");
    m.console.print_at(17, 5, chr(17) + chr(217) + " Accept");
    m.console.color(1, 7);
    m.console.print_at(3, 21, " List of all executable files on " + s.chosen_root + " drive. ");
    m.console.color(kListColour, 0);
    return Next::ListStart;
}

// Also reached from the last entry, when Down wraps to the top. The list needs no clearing then,
// because the first page is at least as long as any other. The page starts at 0 since list_wait
// adds one.
Next list_start(qt::Machine& m, QtTools& s) {
    s.next_entry = 1;
    s.highlighted = 1;
    s.highlight_position = 1;
    s.page = 0;
    s.next_row = kFirstRow;
    directory_line(m, s);
    page_line(m, s);
    return Next::ListFill;
}

// Expects next_row at the top and the highlighted entry to be the page's first. With 20 entries
// the second page starts at 16, shows five and leaves next_entry at 21.
Next list_fill(qt::Machine& m, QtTools& s) {
    s.shown_on_page = 0;
    while (s.shown_on_page < kPageLength && s.next_entry <= entry_count(s)) {
        show_entry(m, s, s.next_entry, s.next_row, false);
        ++s.next_entry;
        ++s.next_row;
        ++s.shown_on_page;
    }
    // Drawn after the loop, which has just written the same row in plain colours.
    show_entry(m, s, s.highlighted, kFirstRow, true);
    return Next::ListWait;
}

// Runs once for each page filled, and so does the counting; the keys are read in list_keys, which
// can be entered again without changing the page.
Next list_wait(qt::Machine& m, QtTools& s) {
    ++s.page;
    page_line(m, s);
    directory_line(m, s);
    s.highlight_row = kFirstRow;
    return Next::ListKeys;
}

// The highlight lives in the shared state, so a return from the add dialog carries on at the same
// entry. Other keys are ignored without a beep.
Next list_keys(qt::Machine& m, QtTools& s) {
    while (true) {
        const int code = last_code(wait_key(m));
        if (code == kEsc) return Next::MemoExit;
        if (code == kEnter) return Next::AddDialog;
        if (code == qt::scan::kUp) {
            if (s.highlighted == 1) continue;
            if (s.highlight_position == 1) {
                s.page -= 2;  // the page count goes on by one as the page is shown
                // Pages start at 1, 16, 31 and so on, so this cannot fall below 1. Up from entry
                // 31 on page 3 goes to entry 16, the first of page 2 and not its last; the page
                // goes 3, 1, then 2 in list_wait.
                return new_page(m, s, s.highlighted - kPageLength);
            }
            move_highlight(m, s, -1);
        } else if (code == qt::scan::kDown) {
            // Tested before the end of the page: with exactly 15 or 30 entries the last one is
            // also at position 15, and a new page would start past the end of the list.
            if (s.highlighted == entry_count(s)) {
                show_entry(m, s, s.highlighted, s.highlight_row, false);
                return Next::ListStart;
            }
            if (s.highlight_position == kPageLength) return new_page(m, s, s.highlighted + 1);
            move_highlight(m, s, 1);
        }
    }
}

// A refusal of the first question returns to the untouched list; a refusal of the second only
// means that a new entry is added.
Next add_dialog(qt::Machine& m, QtTools& s) {
    const AssistEntry& entry = entry_at(s, s.highlighted);
    m.console.color(kListColour, 0);
    m.console.print_at(25, 5, "Load this file onto menu? " + entry.file_name + " (y\\N)");
    std::string key = wait_key(m);
    clear_dialog_row(m, 78);
    if (!is_yes(key)) return Next::ListKeys;
    m.console.locate(25, 5, 0);
    m.console.print("Replace last entry? (y\\N)");
    key = wait_key(m);
    clear_dialog_row(m, 70);
    s.replace_last = is_yes(key);
    s.chosen = entry;
    // Stops count_hints, which would otherwise write the memo pad's hints and clock over the list
    // while the name is typed.
    s.hint_suppress = true;
    m.console.print_at(25, 5, "Enter YOUR name for file:                            ");
    // Makes the line editor send Enter to name_entered and Esc to MemoExit, where it would
    // otherwise store a memo line.
    s.name_entry = true;
    // The list does not read the mouse: a click made there must not end the
    // name entry at its first poll.
    left_presses(m);
    s.editor = EditorState{};
    s.editor.line_number = 0;
    s.editor.row = 25;
    // The prompt fills columns 5 to 29, so typing starts one blank after it and 25 characters end
    // at column 55.
    s.editor.column = 31;
    s.editor.max_length = 25;
    return Next::LineEditor;
}

Next name_entered(qt::Machine& m, QtTools& s) {
    const long count = qt::files::menu_count_locations(m.files);
    // With 7 entries on the menu, replacing writes number 7 and adding writes number 8. An empty
    // menu has nothing to replace, so either answer writes number 1.
    const long n = s.replace_last && count > 0 ? count : count + 1;
    qt::MenuEntry entry;
    // Only the drive, such as C:, is taken from the root, as the command brings its own backslash:
    // C: and CD\GAMES join to C:CD\GAMES.
    entry.location = s.chosen_root.substr(0, 2) + s.chosen.cd_command;
    entry.name = s.editor.entry_text;
    entry.command = s.chosen.file_name;
    entry.memory = "0";
    qt::files::write_menu_entry(m.files, n, entry);
    m.console.color(kListColour, 0);
    m.console.locate(25, 5, 0);
    m.console.print("Load another file onto menu? (y\\N)                 ");
    const std::string key = wait_key(m);
    clear_dialog_row(m, 78);
    if (is_yes(key)) return Next::ListKeys;
    m.console.locate(3, 21);
    // Leaves the searched drive the same way search_drive does, home drive first and then qttools'
    // own start drive.
    m.run_command(s.home_drive);
    back_to_start_drive(m, s);
    return Next::MemoExit;
}

}  // namespace qttools
