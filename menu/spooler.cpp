// The spooler's entry of up to 90 DOS commands with its C/E/S choice, the
// saved list in QTL.8, and the run of a list on the blue screen, which ends
// back in \QUINTREL on the home drive.
#include "menu/spooler.h"

#include <cctype>

#include "menu/main_screen.h"
#include "menu/prompt_editor.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/machine/machine.h"
#include "platform/machine/record_file.h"

namespace qtmenu {

namespace {

constexpr int kPromptRow = 22;
constexpr int kCommandColumn = 24;
constexpr int kCommandLength = 40;
constexpr const char* kKeepFlagFile = "savedos.qtl";
constexpr const char* kSavedListFile = "QTL.8";
const qt::RecordLayout kKeepFlagLayout{2};
const qt::RecordLayout kSavedListLayout{40};

void write_keep_flag(qt::Machine& m, int flag) {
    qt::RecordFile(m.files, kKeepFlagFile, kKeepFlagLayout).write(1, qt::Record{{qt::number_text(flag)}});
}

void write_spooler_flag(qt::Machine& m, QtMenu& s, int flag) {
    s.spooler_flag = flag;
    qt::files::write_spooler_flag(m.files, flag);
}

void write_saved_list(qt::Machine& m, const SpoolerState& spooler) {
    qt::RecordFile list(m.files, kSavedListFile, kSavedListLayout);
    for (int k = 1; k <= kSpoolerSlots; ++k) list.write(k, qt::Record{{spooler.slots[k - 1]}});
}

void erase_saved_list(qt::Machine& m) {
    qt::RecordFile list(m.files, kSavedListFile, kSavedListLayout);
    for (int k = 1; k <= kSpoolerSlots; ++k) list.write(k, qt::Record{{""}});
}

void load_saved_list(qt::Machine& m, SpoolerState& spooler) {
    qt::RecordFile list(m.files, kSavedListFile, kSavedListLayout);
    // A short last record lies beyond the count and stays an empty slot.
    const long stored = list.count();
    for (int k = 1; k <= kSpoolerSlots; ++k) spooler.slots[k - 1] = k <= stored ? list.read(k)[0] : "";
}

void empty_slots(SpoolerState& spooler) {
    spooler.slots.fill("");
    spooler.n = 1;
}

void names_letter(qt::Machine& m, const QtMenu& s, const std::string& letter) {
    on_background(m, s, s.colours.names);
    m.console.print(letter);
    on_background(m, s, s.colours.text);
}

Next ask_command(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.text);
    m.console.print_at(kPromptRow, 6, rep(' ', 61));
    m.console.print_at(kPromptRow, 6, "Enter DOS command:");
    m.console.print(rep(' ', 48) + qt::number_text(s.spooler.n));
    return start_editor(s, kCommandColumn, context::kSpoolerCommand, kCommandLength);
}

// Whether a text is a drive change ("C:"); a blank line would open the
// command processor's prompt instead.
bool is_drive(const std::string& text) {
    return text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

Next run_the_list(qt::Machine& m, QtMenu& s) {
    // The record files are opened in the current directory: the drive and
    // directory the commands leave must not be where they are written. The
    // home drive read at the menu initialisation leads back; without one,
    // the drive the list started on.
    const std::string start_drive = m.files.current_path().substr(0, 2);
    m.console.color(7, 1);
    m.console.cls();
    for (const std::string& slot : s.spooler.slots) {
        const std::string line = qt::trim_blanks(slot);
        if (line.empty()) break;
        if (m.inkey() == "\x1b") break;
        m.run_command(line);
    }
    const std::string home = qt::trim_blanks(s.home_drive);
    m.run_command(is_drive(home) ? home : start_drive);
    m.run_command("CD\\QUINTREL");
    if (read_keep_flag(m) == 1) {
        write_spooler_flag(m, s, 1);
    } else {
        erase_saved_list(m);
        empty_slots(s.spooler);
    }
    return Next::MenuInit;
}

Next save_for_later(qt::Machine& m, QtMenu& s) {
    write_spooler_flag(m, s, 1);
    clear_prompt_line(m, s);
    on_background(m, s, s.colours.text);
    m.console.print_at(kPromptRow, 6, "Save DOS commands when completed? (y\\N)");
    const std::string answer = wait_key(m);
    write_keep_flag(m, answer == "Y" || answer == "y" ? 1 : 0);
    write_saved_list(m, s.spooler);
    return Next::MenuInit;
}

// "Enter another (C)ommand, (E)xecute  or  (S)ave for later." and its key.
Next another_execute_or_save(qt::Machine& m, QtMenu& s) {
    clear_prompt_line(m, s);
    on_background(m, s, s.colours.text);
    m.console.print_at(kPromptRow, 6, "Enter another (");
    names_letter(m, s, "C");
    m.console.print(")ommand, (");
    names_letter(m, s, "E");
    m.console.print(")xecute  or  (");
    names_letter(m, s, "S");
    m.console.print(")ave for later.");
    while (true) {
        const std::string key = wait_key(m);
        if (key.size() != 1) continue;
        switch (std::toupper(static_cast<unsigned char>(key[0]))) {
        case 'C':
            if (s.spooler.n == kSpoolerSlots) {
                refuse_beep(m);
                continue;
            }
            ++s.spooler.n;
            return ask_command(m, s);
        case 'E':
            write_spooler_flag(m, s, 0);
            write_keep_flag(m, 0);
            return run_the_list(m, s);
        case 'S': return save_for_later(m, s);
        default: continue;
        }
    }
}

}  // namespace

int read_keep_flag(qt::Machine& m) {
    return static_cast<int>(qt::numeric_int(qt::RecordFile(m.files, kKeepFlagFile, kKeepFlagLayout).read(1)[0]));
}

bool saved_list_waits(qt::Machine& m) {
    if (!m.files.exists(kSavedListFile)) return false;
    qt::RecordFile list(m.files, kSavedListFile, kSavedListLayout);
    return list.count() > 0 && !qt::trim_blanks(list.read(1)[0]).empty();
}

Next dos_spooler(qt::Machine& m, QtMenu& s) {
    clear_message_line(m, s);
    on_background(m, s, s.colours.text);
    m.console.print_at(8, 6, "Enter real DOS commands .. Exapmle: DIR/P");
    clear_prompt_line(m, s);
    clear_enter_box(m, s);
    // A kept list erased here takes its flags with it: nothing waits now,
    // whatever the new entry comes to.
    if (read_keep_flag(m) == 1) {
        erase_saved_list(m);
        spooler_reset(m, s);
    }
    empty_slots(s.spooler);
    return ask_command(m, s);
}

Next spooler_prompt_entered(qt::Machine& m, QtMenu& s) {
    const std::string typed = s.editor.entry_text;
    s.spooler.slots[s.spooler.n - 1] = typed;
    if (qt::trim_blanks(typed).empty()) return Next::MenuInit;
    return another_execute_or_save(m, s);
}

void spooler_reset(qt::Machine& m, QtMenu& s) {
    write_spooler_flag(m, s, 0);
    write_keep_flag(m, 0);
}

Next run_saved_commands(qt::Machine& m, QtMenu& s) {
    write_spooler_flag(m, s, 0);
    load_saved_list(m, s.spooler);
    return run_the_list(m, s);
}

}  // namespace qtmenu
