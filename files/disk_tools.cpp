// The disk tools of the function keys: the disk check, the free memory and
// fragmentation reports (CHKDSK into TMO, shown in Pagovia), find file,
// making and removing a directory, and erasing a directory with its files
// (never on another file system, and saying what it could not erase).
#include <climits>
#include <cstdlib>

#include "files/drive_probe.h"
#include "files/qtfiles_flow.h"
#include "platform/dos/one_file_system.h"

namespace qtfiles {

namespace {

// The two flags are raised together before a report and lowered together after it.
void report_flags(FilesState& s, bool on) {
    s.report_mode = on;
    s.memory_marker = on;
}

void show_report(qt::Machine& m, FilesState& s, const std::string& command, const std::string& host_names = {}) {
    run_into_temp(m, command + " > " + temp_file(s, "TMO"));
    if (!host_names.empty()) add_host_name_matches(m, s, host_names);
    view_report(m, s);
    close_all_files(s);
    delete_temp(m, s, "TMO");
    report_flags(s, false);
    draw_frame(m, s);
}

}  // namespace

Next disk_check(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    m.tone(45, 1);
    put(m, 22, 6, "FIX file(s) if needed ( Y - N ), A No, will view tree    ", c.names, c.background);
    const std::string key = wait_key(m);
    if (key == "\x1b") {
        draw_frame(m, s);
        return Next::Rescan;
    }
    s.report_mode = true;
    if (is_yes(key)) {
        colour(m, 15, 1);
        m.console.cls();
        m.console.locate(1, 1);
        m.run_command("CHKDSK " + s.view_drive + "/F");
        put(m, 25, 2, "Press ENTER to return", 15, 1);
        wait_key(m);
    } else {
        please_wait(m, s, 5, 7);
        put(m, 5, 22, "Checking all Files on this drive", c.names, c.background);
        run_into_temp(m, "CHKDSK " + s.view_drive + "*.*/V > " + temp_file(s, "TMO"));
        view_report(m, s);
        close_all_files(s);
        delete_temp(m, s, "TMO");
    }
    draw_frame(m, s);
    report_flags(s, false);
    return Next::Rescan;
}

void free_memory_report(qt::Machine& m, FilesState& s) {
    report_flags(s, true);
    put(m, 5, 7, "Please Wait...", s.colours.names, s.colours.background);
    show_report(m, s, "CHKDSK " + s.view_drive);
}

// Differs from the free memory report by the *.* argument, which makes CHKDSK also check files of
// the current directory for fragmentation.
void fragmentation_report(qt::Machine& m, FilesState& s) {
    report_flags(s, true);
    put(m, 5, 7, "Please Wait...", s.colours.names, s.colours.background);
    show_report(m, s, "CHKDSK " + s.view_drive + "*.*");
}

bool find_file(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    put(m, 22, 6, std::string(57, ' '), c.text, c.background);
    m.tone(840, 2);
    put(m, 22, 6, "Enter File Name To Search For  (              )", c.text, c.background);
    const std::optional<std::string> text = edit_field(m, s, 22, 39, 12, 190);
    if (!text) return false;
    const std::string name = text->empty() ? std::string(".EXE") : *text;
    put(m, 22, 6, std::string(57, ' '), c.text, c.background);
    put(m, 22, 6, "Please Wait...Looking For File(s)", c.text, c.background);
    report_flags(s, true);
    show_report(m, s, "CHKDSK/V |FIND \"" + name + "\"", name);
    s.field.clear();
    return true;
}

bool make_or_delete_directory(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    m.tone(45, 2);
    m.tone(145, 1);
    put(m, 22, 6, std::string(57, ' '), c.text, c.background);
    m.console.cursor(false);
    put(m, 22, 6, "(M)ake or (D)elete a Directory...(N)o Escape", c.text, c.background);
    const std::string key = wait_key(m);
    int mode = 0;
    if (key == "M" || key == "m") mode = 1;
    if (key == "D" || key == "d") mode = 2;
    // A key other than M or D backs out with true, which the caller answers with a new listing;
    // false is kept for ESC in the name field.
    if (mode == 0) return true;
    put(m, 22, 6, std::string(57, ' '), c.names, c.background);
    // The field starts two columns after the prompt: 41 characters from column 6 end at 46, so 48;
    // the shorter delete prompt ends at 36, so 38.
    int column = 48;
    if (mode == 1) {
        put(m, 22, 6, "Enter Name For Directory (1-8) Charaters:", c.names, c.background);
    } else {
        put(m, 22, 6, "Enter Directory Name To Delete:", 4, c.background);
        column = 38;
    }
    const std::optional<std::string> text = edit_field(m, s, 22, column, 8, 79);
    if (!text) return false;
    const std::string name = trim_right(*text);
    s.field.clear();
    if (name.empty()) return true;
    run_dos(m, (mode == 1 ? "MD " : "RD ") + name);
    draw_frame(m, s);
    return true;
}

// Makes the current level of the path stack current again, without listing.
void back_to_current_level(qt::Machine& m, FilesState& s) {
    std::string line = "CD " + s.view_drive + "\\";
    // The line already ends in a backslash, so the first level gets none: CD C:\BILLS\OLD.
    for (int level = 1; level <= s.depth; ++level) line += (level > 1 ? "\\" : "") + s.levels[level];
    run_dos(m, line);
}

namespace {

// "Not erased: WORK holds SUB RO.TXT", cut to the message row.
std::string not_erased(const std::string& name, const std::vector<std::string>& left) {
    std::string line = "Not erased: " + name;
    if (!left.empty()) line += " holds";
    for (const std::string& entry : left) line += " " + entry;
    if (line.size() > 69) line = line.substr(0, 66) + "...";
    return line;
}

bool directory_there(qt::Machine& m, const std::string& dos_path) {
    try {
        const dos::ResolvedPath path = m.files.resolve(dos_path);
        return path.exists && path.is_directory;
    } catch (const qt::BasicError&) {
        return false;
    }
}

// The real host directory of the current directory, or nothing.
std::string real_current_directory(qt::Machine& m) {
    char* real = ::realpath(m.files.current_host_directory().c_str(), nullptr);
    if (!real) return {};
    std::string out(real);
    std::free(real);
    return out;
}

}  // namespace

void erase_directory(qt::Machine& m, FilesState& s, bool from_root) {
    const Colours& c = s.colours;
    const std::string name = s.selected_name;
    put(m, 22, 6, std::string(57, ' '), 4, c.background);
    m.tone(278, 11);
    put(m, 22, 6, "WARNING !!  ERASE DIRECTORY, WITH ALL FILES ", 4, c.background);
    put(m, 22, 50, "?", 20, c.background);
    put(m, 22, 51, "  (Y - N)", c.names, c.background);
    colour(m, c.text, c.background);
    if (!is_yes(wait_key(m))) return;
    m.console.locate(23, 6, 0);
    const bool in_root = from_root || s.current_path.empty() || s.current_path.size() == 3;
    const std::string target = (in_root ? s.view_drive : s.current_path) + "\\" + name;
    // The erase stays on the file system of the list it was chosen from:
    // a directory that is another file system's mount (or leads to one) is
    // left whole.
    const std::string listed = real_current_directory(m);
    m.run_command("CD " + target);
    // The files are deleted only when the directory really is current: a
    // directory renamed or removed on the host meanwhile leaves the CD
    // where it was, and its parent's files must not go instead.
    bool entered = false;
    try {
        const dos::ResolvedPath wanted = m.files.resolve_directory(target);
        entered = m.files.current_path() == dos::FileView::dos_text(wanted) && within_drives(m.files, target);
    } catch (const qt::BasicError&) {
    }
    const std::string here = entered ? real_current_directory(m) : std::string{};
    const bool other_file_system =
        entered && (here.empty() || dos::host::is_mount_point(here) || !dos::host::same_mount(listed, here));
    std::vector<std::string> left;
    if (entered && !other_file_system) {
        for (const dos::DirEntry& entry : m.files.list(".")) {
            if (entry.name == "." || entry.name == "..") continue;
            if (entry.attributes & dos::attr::kDirectory) {
                left.push_back(entry.name);
                continue;
            }
            try {
                m.files.remove_file(entry.name);
            } catch (const qt::BasicError&) {
                // Read-only files stay, and are named with what is left.
                left.push_back(entry.name);
            }
        }
    }
    if (entered) {
        if (from_root || s.depth == 0) run_dos(m, "CD..");
        else back_to_current_level(m, s);
    }
    if (other_file_system) {
        s.pending_message = "Not erased: " + name + " is another file system";
    } else if (entered) {
        run_dos(m, "RD " + name);
        if (directory_there(m, target)) s.pending_message = not_erased(name, left);
    } else if (directory_there(m, target)) {
        s.pending_message = not_erased(name, {});
    }
    s.selected_name.clear();
    s.current_path.clear();
    draw_frame(m, s);
}

}  // namespace qtfiles
