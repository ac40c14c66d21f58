// Deleting one file or the tagged files, renaming, the volume label and
// running a program: each asks on the prompt row and hands a DOS command
// line to the command processor in the current directory.
#include <algorithm>

#include "files/drive_probe.h"
#include "files/qtfiles_flow.h"

namespace qtfiles {

namespace {

// Deletes, renames and relabels after a yes or no on row 22, and starts programs without asking. A
// delete or rename that cannot go ahead leaves its text in pending_message; show_pending_message
// later puts that on row 5 and sets message_end, which put_beside_message reads to place further
// notes without covering it. The result of rename_file and change_label is false when the text
// field was abandoned, that of run_program when nothing was started.
void yes_no_tail(qt::Machine& m, FilesState& s, int text_colour) {
    m.console.color(text_colour, s.colours.background);
    m.console.print("  ( ");
    m.console.color(s.colours.names, s.colours.background);
    m.console.print("Y - N");
    m.console.color(text_colour, s.colours.background);
    m.console.print(" )");
}

// Success is judged by the name being gone afterwards, not by anything the command reports.
bool erased(qt::Machine& m, const std::string& name) {
    m.run_command("ERASE " + name);
    return !m.files.exists(name);
}

}  // namespace

// Shows the text once, since it is cleared after printing. message_end becomes the first column
// past it: "Not deleted: A.TXT" has 18 characters, so it fills columns 6 to 23 and message_end is
// 24.
void show_pending_message(qt::Machine& m, FilesState& s) {
    if (s.pending_message.empty()) return;
    put(m, 5, 6, std::string(70, ' '), s.colours.general, s.colours.background);
    put(m, 5, 6, s.pending_message, s.colours.general, s.colours.background);
    s.message_end = 6 + static_cast<int>(s.pending_message.size());
    s.pending_message.clear();
}

// message_end of 0 means row 5 holds no message, and the text goes to its own column. Otherwise it
// moves right far enough to leave one blank: with message_end 24 and column 6, an 11-character
// note starts at 25 and message_end becomes 36.
void put_beside_message(qt::Machine& m, FilesState& s, int column, const std::string& text, int foreground) {
    if (s.message_end == 0) {
        put(m, 5, column, text, foreground, s.colours.background);
        return;
    }
    const int at = std::max(column, s.message_end + 1);
    const int end = at + static_cast<int>(text.size());
    if (end > 76) return;  // no room beside the message: it stays alone
    put(m, 5, at, text, foreground, s.colours.background);
    s.message_end = end;
}

void delete_file(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    m.tone(45, 6);
    put(m, 22, 6, std::string(56, ' '), c.text, c.background);
    put(m, 22, 8, "DELETE ", 4, c.background);
    m.console.color(c.names, c.background);
    m.console.print(s.selected_name);
    yes_no_tail(m, s, 4);
    // Anything but a yes leaves before the disk or tagged_bytes is touched.
    if (!is_yes(wait_key(m))) return;
    m.console.locate(23, 6, 0);
    // A file swapped for a directory since it was listed is not ERASE's to
    // empty under the same question.
    if (!still_a_file(m, s.selected_name) || !erased(m, s.selected_name))
        s.pending_message = "Not deleted: " + s.selected_name;
    colour(m, c.names, c.background);
    s.tagged_bytes = 0;
}

void delete_tagged(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    m.tone(45, 9);
    put(m, 22, 6, std::string(56, ' '), 4, c.background);
    put(m, 22, 8, "DELETE Tagged Files", 4, c.background);
    yes_no_tail(m, s, 4);
    if (!is_yes(wait_key(m))) return;
    put(m, 22, 8, std::string(51, ' '), c.text, c.background);
    std::string left_out;
    // Starts at 1 because the walk raises its index before storing a name, so its first file has
    // number 1.
    for (std::size_t index = 1; index < s.tag_marks.size(); ++index) {
        const std::string& mark = s.tag_marks[index];
        const std::string& name = table_at(s.tagged_names, static_cast<long>(index));
        // table_at lengthens tagged_names when it is shorter than tag_marks, so a missing name
        // reads as empty and is skipped here.
        if (mark == "U" || mark.empty() || name.empty()) continue;
        // What is no longer the file that was tagged (a directory, a link
        // or nothing now) is left out and named, never asked about again.
        if (!still_as_tagged(m, s, static_cast<long>(index), name)) {
            left_out += " " + name;
            continue;
        }
        put(m, 22, 6, std::string(56, ' '), c.text, c.background);
        put(m, 22, 6, "Deleting " + name, c.text, c.background);
        m.console.locate(22, 6, 0);
        // A failed erase is noted and the loop goes on, so one stubborn file does not keep the
        // rest from being tried.
        if (!erased(m, name)) left_out += " " + name;
        put(m, 22, 6, std::string(57, ' '), c.text, c.background);
    }
    if (!left_out.empty()) {
        std::string line = "Not deleted:" + left_out;
        // Keeps the message to 69 characters, columns 6 to 74 of row 5: a line of 80 becomes its
        // first 66 and three dots.
        if (line.size() > 69) line = line.substr(0, 66) + "...";
        s.pending_message = line;
    }
    s.tagged_bytes = 0;
}

// Returns false only when ESC abandons the field. A no, an empty name, a refused name and a
// finished rename all return true.
bool rename_file(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    m.tone(580, 1);
    put(m, 22, 6, std::string(56, ' '), c.text, c.background);
    put(m, 22, 8, "Rename ", c.text, c.background);
    m.console.color(c.names, c.background);
    m.console.print(s.selected_name);
    yes_no_tail(m, s, c.text);
    if (!is_yes(wait_key(m))) return true;
    put(m, 22, 8, std::string(51, ' '), c.text, c.background);
    put(m, 22, 8, "Rename ", c.text, c.background);
    // Twelve characters from column 15 end at 26, just before " To " at 27.
    put(m, 22, 15, s.selected_name.substr(0, 12), c.names, c.background);
    m.console.cursor(true);
    put(m, 22, 27, " To ", c.text, c.background);
    put(m, 22, 31, "(            )", c.names, c.background);
    // The 12 places, enough for an 8.3 name with its dot, run from column 32 to 43, between the
    // brackets at 31 and 44.
    const std::optional<std::string> text = edit_field(m, s, 22, 32, 12, 30);
    if (!text) return false;
    if (text->empty()) return true;
    // DOS takes an 8.3 name only; anything else is refused with the
    // field's tone rather than handed to RENAME.
    if (!dos::is_valid_83_name(*text)) {
        m.tone(45, 3);
        s.field.clear();
        return true;
    }
    m.console.locate(22, 8, 0);
    // A tagged file must still match what was recorded when it was tagged; an untagged one need
    // only still be a file. The test comes after the typing, because the disk may change while the
    // prompt waits.
    const std::string& mark = table_at(s.tag_marks, s.index);
    if (mark == "T" ? !still_as_tagged(m, s, s.index, s.selected_name) : !still_a_file(m, s.selected_name)) {
        s.pending_message = "Not renamed: " + s.selected_name;
        s.field.clear();
        return true;
    }
    m.run_command("RENAME " + s.selected_name + " " + *text);
    colour(m, c.names, c.background);
    s.field.clear();
    return true;
}

bool change_label(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    m.tone(580, 1);
    put(m, 22, 6, std::string(56, ' '), c.text, c.background);
    put(m, 22, 8, "Enter New Label Name", c.text, c.background);
    yes_no_tail(m, s, c.text);
    if (!is_yes(wait_key(m))) return true;
    put(m, 22, 8, std::string(51, ' '), c.text, c.background);
    put(m, 22, 8, "Enter New Name..Upto 11 Charaters:", c.text, c.background);
    m.console.cursor(true);
    const std::optional<std::string> text = edit_field(m, s, 22, 44, 11, 50);
    if (!text) return false;
    // An empty field leaves the label as it is, because LABEL is not run.
    if (text->empty()) return true;
    m.console.locate(22, 6, 0);
    m.run_command("LABEL " + s.view_drive + *text);
    put(m, 22, 6, std::string(51, ' '), c.text, c.background);
    s.field.clear();
    return true;
}

bool run_program(qt::Machine& m, FilesState& s) {
    const std::string& name = s.selected_name;
    // A name shorter than three characters gives an empty extension, which the test below refuses
    // with a tone.
    const std::string extension = name.size() >= 3 ? name.substr(name.size() - 3) : std::string{};
    if ((extension != "EXE" && extension != "COM" && extension != "BAT") || !within_drives(m.files, name)) {
        m.tone(55, 3);
        return false;
    }
    run_dos(m, name);
    return true;
}

}  // namespace qtfiles
