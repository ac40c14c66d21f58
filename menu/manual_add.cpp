// Adding a menu entry by hand: the offer of the assisted search (qttools in
// mode "H"), then five prompts on the prompt line and the memory question;
// the answers become entry n of QTL.2, QTL.5, QTL.6 and MEMRES.QTL.
#include "menu/manual_add.h"

#include <cmath>

#include "menu/main_screen.h"
#include "menu/prompt_editor.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

// The location field holds the drive (2) and the path; the path prompt takes
// no more than fits beside the drive, so nothing typed is cut off.
constexpr int kPathLength = 45 - 2;

void text_at(qt::Machine& m, const QtMenu& s, int row, int column, const std::string& text) {
    on_background(m, s, s.colours.text);
    m.console.print_at(row, column, text);
}

// Clears both lines, writes the example and the prompt, and starts the editor.
Next ask(qt::Machine& m, QtMenu& s, const std::string& example, const std::string& prompt, int column,
         int context_code, int length) {
    clear_prompt_line(m, s);
    clear_message_line(m, s);
    text_at(m, s, 8, 6, example);
    text_at(m, s, 22, 6, prompt);
    return start_editor(s, column, context_code, length);
}

Next assisted_add(qt::Machine& m, QtMenu& s) {
    clear_prompt_line(m, s);
    reset_mouse(m);
    on_background(m, s, s.colours.names);
    m.console.print_at(22, 6, "One moment please...");
    m.console.locate(23, 6);
    qt::files::write_qttools_mode(m.files, "H");
    m.run_command("QTTOOLS.EXE");
    return Next::MenuInit;
}

Next number_entered(qt::Machine& m, QtMenu& s) {
    const long n = std::lround(qt::numeric_value(s.editor.entry_text));
    if (n > qt::files::menu_count_names(m.files) + 1) return add_entry(m, s);
    if (n <= 0) return Next::MenuInitReset;
    s.add = ManualAddState{};
    s.add.number = n;
    return ask(m, s, "Examples: A, B, C, D, E, F, G, H, I", "Enter Drive program is on:", 33, context::kDrive, 1);
}

Next memory_question(qt::Machine& m, QtMenu& s) {
    clear_prompt_line(m, s);
    clear_message_line(m, s);
    text_at(m, s, 22, 6, "Will this program require more then" + s.free_memory + " k  (y\\N)");
    const std::string key = wait_key(m);
    qt::MenuEntry entry;
    entry.location = s.add.drive + s.add.path;
    entry.name = s.add.name;
    entry.command = s.add.command;
    entry.memory = key == "Y" || key == "y" ? "0" : "1";
    qt::files::write_menu_entry(m.files, s.add.number, entry);
    return Next::MenuInit;
}

}  // namespace

Next add_entry(qt::Machine& m, QtMenu& s) {
    clear_prompt_line(m, s);
    text_at(m, s, 22, 6, "Press (");
    on_background(m, s, s.colours.names);
    m.console.print("A");
    on_background(m, s, s.colours.text);
    m.console.print(") for Assistance, any OTHER key for Manual entry.");
    const std::string key = wait_key(m);
    if (key == "\x1b") return Next::MenuInit;
    if (key == "A" || key == "a") return assisted_add(m, s);
    clear_prompt_line(m, s);
    text_at(m, s, 22, 6, "Enter # to place:");
    return start_editor(s, 24, context::kPlaceNumber, 3);
}

Next manual_add_entered(qt::Machine& m, QtMenu& s, int context_code) {
    const std::string& text = s.editor.entry_text;
    switch (context_code) {
    case context::kPlaceNumber: return number_entered(m, s);
    case context::kDrive:
        s.add.drive = text + ":";
        return ask(m, s, "Examples: CD\\ACCOUNTS  ..or  CD\\ACCOUNTS\\BILLS", "Enter path:", 18, context::kPath,
                   kPathLength);
    case context::kPath:
        s.add.path = text;
        return ask(m, s, "Examples: BUSINESS.EXE ..or  BUSINESS.COM", "EXE,COM file name:", 24, context::kCommand, 40);
    case context::kCommand:
        s.add.command = text;
        return ask(m, s, "Examples: The Williams account ..or  Spreadsheet", "Enter YOUR name for file:", 32,
                   context::kName, 25);
    case context::kName:
        s.add.name = text;
        return memory_question(m, s);
    default: return Next::LoopHead;
    }
}

}  // namespace qtmenu
