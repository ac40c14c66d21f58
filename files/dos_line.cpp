// The DOS line (one command typed on the prompt row, a drive change or CD
// held for the next one) and the jump to the command processor's prompt.
#include "files/qtfiles_flow.h"

namespace qtfiles {

namespace {

bool starts_with_drive(const std::string& line) {
    return line.size() >= 2 && line[0] >= 'A' && line[0] <= 'H' && line[1] == ':';
}

// Puts the position of the list back: the view drive and the directory
// the list shows, whatever the command changed.
void restore_position(qt::Machine& m, FilesState& s, bool from_root) {
    run_dos(m, s.view_drive);
    if (from_root || s.depth == 0) {
        run_dos(m, "CD " + s.view_drive + "\\");
        return;
    }
    std::string line = "CD " + s.view_drive + "\\";
    for (int level = 1; level <= s.depth; ++level) line += (level > 1 ? "\\" : "") + s.levels[level];
    run_dos(m, line);
}

}  // namespace

bool dos_line(qt::Machine& m, FilesState& s, bool from_root) {
    std::string prefix;
    bool prefix_held = false;
    std::string shown_drive;
    while (true) {
        m.tone(45, 2);
        m.tone(145, 1);
        colour(m, 15, 1);
        m.console.print_at(22, 6, std::string(57, ' '));
        m.console.print_at(22, 6, (shown_drive.empty() ? s.view_drive : shown_drive) + ">");
        s.dos_line_colours = true;
        const std::optional<std::string> text = edit_field(m, s, 22, 10, 53, 60);
        s.dos_line_colours = false;
        if (!text) return false;
        if (text->empty()) {
            colour(m, s.colours.names, s.colours.background);
            return true;
        }
        const std::string line = *text;
        if (line.rfind("CD", 0) == 0) {
            prefix = line;
            prefix_held = true;
            continue;
        }
        if (starts_with_drive(line)) {
            prefix = line.substr(0, 2);
            prefix_held = true;
            shown_drive = prefix;
            continue;
        }
        if (prefix_held && shown_drive != s.view_drive) run_dos(m, prefix);
        colour(m, 15, 1);
        m.console.cls();
        m.console.locate(22, 6);
        m.run_command(line);
        m.console.print_line();
        put(m, 25, 1, "Press <ENTER> to return to the Nimbrel", 15, 4);
        wait_key(m);
        draw_frame(m, s);
        colour(m, s.colours.names, s.colours.background);
        restore_position(m, s, from_root);
        s.field.clear();
        return true;
    }
}

void jump_to_dos(qt::Machine& m, FilesState& s) {
    colour(m, 15, 1);
    m.console.cls();
    m.tone(45, 2);
    m.console.print_at(12, 21, "Type [ EXIT ] to return to the Nimbrel");
    m.console.locate(14, 1);
    m.run_command("");
    run_dos(m, s.view_drive);
    run_dos(m, "CD " + (s.current_path.empty() ? s.view_drive + "\\" : s.current_path));
}

}  // namespace qtfiles
