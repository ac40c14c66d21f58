// Copying: the selected file, the tagged files or all files of the list,
// to the tagged directory or a path typed at "Enter Path:". The copy
// itself is DOS's COPY, which gives each file its host name, mode and
// time; qtfiles takes each copy's result from it and names the files that
// were not copied.
#include "files/drive_probe.h"
#include "files/qtfiles_flow.h"

namespace qtfiles {

namespace {

// Runs COPY for one file; true when it copied it, as COPY's own result
// says (a copy over an identical earlier copy is a copy). A full disk
// leaves through the error handler's "Disk full".
bool copy_one(qt::Machine& m, const std::string& name, const std::string& destination) {
    // A name outside the drives never reaches COPY; the caller lists it as not copied.
    if (!within_drives(m.files, name)) return false;
    m.console.locate(22, 6, 0);
    m.command.copy_error = qt::err::kPathFileAccessError;  // until COPY says otherwise
    m.run_command("COPY " + name + " " + destination);
    // A full disk is raised and not returned, so it ends a copy of many files at once, where a
    // result of false lets the loop pass on to the next file.
    if (m.command.copy_error == qt::err::kDiskFull) qt::raise_error(qt::err::kDiskFull, destination);
    return m.command.copy_error == 0;
}

// blanks is the number of cells cleared first, so that a shorter name leaves nothing of the longer
// one before it. The list copies call this before and after each COPY, which runs with the cursor
// on the same row.
void copying_line(qt::Machine& m, FilesState& s, int blanks, const std::string& name, const std::string& destination) {
    const Colours& c = s.colours;
    put(m, 22, 6, std::string(static_cast<std::size_t>(blanks), ' '), c.names, c.background);
    put(m, 22, 6, "Copying " + name + " To ", c.names, c.background);
    m.console.color(c.text, c.background);
    m.console.print(destination.substr(0, 35));
}

// The checks of a typed destination; false when it is refused.
bool acceptable_destination(const std::string& text) {
    // The text must not be empty, as its first character is read; ask_destination turns an empty
    // one away first. The prefix tests also refuse a directory whose name begins with CD or COPY.
    if (text[0] == ':' || text[0] == '\\' || text.rfind("CD", 0) == 0 || text.rfind("COPY", 0) == 0) return false;
    // One path, nothing that DOS would read as a switch, a pattern or a
    // second argument, and no way up out of a directory.
    if (text.find_first_of(" ?*/") != std::string::npos || text.find("..") != std::string::npos) return false;
    std::string rest = text;
    if (rest.size() >= 2 && rest[1] == ':') {
        // Drive letters are compared in upper case as they stand: C: passes, c: and J: are
        // refused.
        if (rest[0] < 'A' || rest[0] > 'H') return false;
        rest = rest.substr(2);
    }
    std::size_t begin = rest.empty() || rest[0] != '\\' ? 0 : 1;
    while (begin < rest.size()) {
        std::size_t end = rest.find('\\', begin);
        if (end == std::string::npos) end = rest.size();
        const std::string part = rest.substr(begin, end - begin);
        if (!part.empty() && !dos::is_valid_83_name(part)) return false;
        if (part.empty() && end != rest.size()) return false;
        begin = end + 1;
    }
    return true;
}

std::string normalised_destination(const std::string& text) {
    // A single letter from A to H means the root of that drive, D giving D:\, and not a directory
    // of that name.
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'H') return text + ":\\";
    return text;
}

void refuse_destination(qt::Machine& m, FilesState& s, std::string_view example) {
    m.beep();
    put(m, 5, 6, example, s.colours.general, s.colours.background);
    print_pause(m, 2000);
    put(m, 5, 6, std::string(60, ' '), s.colours.text, s.colours.background);
}

// The destination of a copy: the tagged directory, or a typed path.
// Nothing when ESC was pressed (ended), an empty optional text when the
// field was left empty, refused when the typed path was refused.
struct Destination {
    // Callers test escaped and refused before path, because path is empty in both cases too and
    // alone would read as a field left empty.
    bool escaped = false;
    bool refused = false;
    std::string path;
};

Destination ask_destination(qt::Machine& m, FilesState& s, int identity, std::string_view example) {
    // A tagged directory is taken as it stands: nothing is asked and acceptable_destination is not
    // run on it.
    if (s.dir_tagged) return {false, false, s.tagged_below_root ? s.tagged_full_form : s.tagged_root_form};
    put(m, 22, 6, "Enter Path:", s.colours.text, s.colours.background);
    const std::optional<std::string> text = edit_field(m, s, 22, 18, 55, identity);
    if (!text) return {true, false, {}};
    if (text->empty()) return {};
    if (!acceptable_destination(*text)) {
        refuse_destination(m, s, example);
        return {false, true, {}};
    }
    return {false, false, normalised_destination(*text)};
}

void copy_done(qt::Machine& m, FilesState& s) {
    s.field.clear();
    redraw_frame_bottom(m, s);
    put(m, 6, 7, "Path = ", s.colours.text, s.colours.background);
    s.copy_mode = 0;
}

void report_left_out(FilesState& s, std::string_view what, const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::string line = std::string(what);
    for (const std::string& name : names) line += " " + name;
    // The line holds 69 characters at most: a longer one keeps 66 and gets three dots.
    if (line.size() > 69) line = line.substr(0, 66) + "...";
    // Stored, not drawn: copy_file_destination shows it after its own redraw, while the list
    // copies return RelistDropTags with it still waiting.
    s.pending_message = line;
}

// The names of the files of TM3, in listing order.
std::vector<std::string> listed_files(qt::Machine& m, FilesState& s) {
    // The names are gathered before the caller starts any COPY, so the listing is not being read
    // while files are written.
    std::vector<std::string> names;
    const Listing tm3 = read_listing(m, s, "TM3");
    for (const std::string& line : tm3.lines()) {
        if (is_temp_line(line) || line_kind(line) != LineKind::File) continue;
        names.push_back(entry_file_name(line));
        // The size is taken after the push, so the table is filled from index 1: the first file
        // goes to entry 1, as the tagged files are counted in copy_tagged.
        table_at(s.file_names, static_cast<long>(names.size())) = names.back();
    }
    return names;
}

Next copy_all_files(qt::Machine& m, FilesState& s, const std::string& destination) {
    close_all_files(s);
    std::vector<std::string> left_out;
    for (const std::string& name : listed_files(m, s)) {
        copying_line(m, s, 45, name, destination);
        if (!copy_one(m, name, destination)) left_out.push_back(name);
        copying_line(m, s, 45, name, destination);
        redraw_frame_bottom(m, s);
    }
    s.copy_all = false;
    s.copy_mode = 0;
    close_all_files(s);
    draw_frame(m, s);
    report_left_out(s, "Not copied:", left_out);
    return Next::RelistDropTags;
}

}  // namespace

Next copy_file(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    const std::string& name = s.selected_name;
    while (true) {
        m.tone(580, 1);
        put(m, 22, 6, std::string(56, ' '), c.text, c.background);
        if (s.dir_tagged && s.tagged_below_root) {
            // The path is cut to 30 characters for the question alone; the copy uses it whole.
            put(m, 22, 6, "Copy " + name + " To " + trim_right(s.tagged_full_form.substr(0, 30)) + " (Y-N)", c.text,
                c.background);
        } else if (s.dir_tagged) {
            put(m, 22, 8, "Copy " + name + " To " + s.tagged_root_form + "  ( Y - N )", c.text, c.background);
        } else {
            put(m, 22, 8, "Copy ", c.text, c.background);
            m.console.color(c.names, c.background);
            m.console.print(name);
            m.console.color(c.text, c.background);
            m.console.print("  ( ");
            m.console.color(c.names, c.background);
            m.console.print("Y - N");
            m.console.color(c.text, c.background);
            m.console.print(" )");
        }
        if (!is_yes(wait_key(m))) {
            put(m, 5, 6, std::string(60, ' '), c.text, c.background);
            // Cleared so that a later copy of one file is not taken for the whole list, since
            // copy_file_destination decides by this flag.
            s.copy_all = false;
            file_walk_prompt_row(m, s);
            return Next::FileWalkKey;
        }
        return copy_file_destination(m, s);
    }
}

Next copy_file_destination(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    put(m, 22, 8, std::string(41, ' '), c.text, c.background);
    // 1 for one file or the whole list, 2 in copy_tagged, and back to 0 when the copy is done or
    // given up with an empty path.
    s.copy_mode = 1;
    const Destination destination = ask_destination(m, s, 35, "EXAMPLE:  C:\\BILLS ");
    if (destination.escaped) return Next::ViewAnotherDrive;
    if (destination.refused) return Next::CopyFile;
    if (destination.path.empty()) {
        s.copy_mode = 0;
        s.copy_all = false;
        file_walk_prompt_row(m, s);
        return Next::FileWalkKey;
    }
    // These checks come before the first COPY and once for all files: a path outside the drives is
    // raised as not found before probe_writable gets it.
    if (!within_drives(m.files, destination.path)) qt::raise_error(qt::err::kPathNotFound, destination.path);
    probe_writable(m.files, destination.path, "AS");
    if (s.copy_all) return copy_all_files(m, s, destination.path);
    copying_line(m, s, 56, s.selected_name, destination.path);
    const bool copied = copy_one(m, s.selected_name, destination.path);
    put(m, 22, 6, std::string(56, ' '), c.text, c.background);
    // copy_done redraws the bottom of the frame, so the message is stored and shown after it.
    copy_done(m, s);
    if (!copied) report_left_out(s, "Not copied:", {s.selected_name});
    show_pending_message(m, s);
    file_walk_prompt_row(m, s);
    return Next::FileWalkKey;
}

Next copy_all_question(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    put(m, 22, 6, std::string(51, ' '), c.text, c.background);
    m.tone(245, 5);
    put(m, 22, 6, "Copy All Files ( Y - N )", c.names, c.background);
    if (!is_yes(wait_key(m))) {
        s.copy_all = false;
        return Next::RelistDropTags;
    }
    // Set before the call, because copy_file_destination reads it to choose between the selected
    // file and the list.
    s.copy_all = true;
    return copy_file_destination(m, s);
}

Next copy_tagged(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    m.tone(580, 1);
    put(m, 22, 6, std::string(56, ' '), c.text, c.background);
    if (s.dir_tagged && s.tagged_below_root) {
        put(m, 22, 8, "Copy Tagged Files To " + trim_right(s.tagged_full_form.substr(0, 30)) + " (Y-N)", c.text,
            c.background);
    } else if (s.dir_tagged) {
        put(m, 22, 6, "Copy Tagged Files To " + s.tagged_root_form + " ( Y - N )", c.text, c.background);
    } else {
        put(m, 22, 8, "Copy Tagged Files  ( ", c.text, c.background);
        m.console.color(c.names, c.background);
        m.console.print("Y - N");
        m.console.color(c.text, c.background);
        m.console.print(" )");
    }
    if (!is_yes(wait_key(m))) {
        put(m, 5, 6, std::string(60, ' '), c.text, c.background);
        return Next::RelistDropTags;
    }
    put(m, 22, 8, std::string(41, ' '), c.text, c.background);
    s.copy_mode = 2;
    const Destination destination = ask_destination(m, s, 40, "Example:  C:\\GAMES");
    if (destination.escaped) return Next::ViewAnotherDrive;
    if (destination.refused) return Next::CopyTagged;
    if (destination.path.empty()) {
        s.copy_mode = 0;
        return Next::RelistDropTags;
    }
    if (!within_drives(m.files, destination.path)) qt::raise_error(qt::err::kPathNotFound, destination.path);
    probe_writable(m.files, destination.path, "AS69");
    std::vector<std::string> left_out;
    // Entry 0 is passed over, as the tables count from 1. Only a mark of T with a name beside it
    // counts as tagged.
    for (std::size_t index = 1; index < s.tag_marks.size(); ++index) {
        const std::string& name = table_at(s.tagged_names, static_cast<long>(index));
        if (s.tag_marks[index] != "T" || name.empty()) continue;
        // An entry that does not pass this check is not handed to COPY but goes into the report
        // with the ones that failed.
        if (!still_as_tagged(m, s, static_cast<long>(index), name)) {
            left_out.push_back(name);
            continue;
        }
        copying_line(m, s, 56, name, destination.path);
        if (!copy_one(m, name, destination.path)) left_out.push_back(name);
        copying_line(m, s, 56, name, destination.path);
        redraw_frame_bottom(m, s);
    }
    s.field.clear();
    s.copy_mode = 0;
    put(m, 8, 6, std::string(63, ' '), c.text, c.background);
    put(m, 6, 7, "Path = ", c.text, c.background);
    report_left_out(s, "Not copied:", left_out);
    return Next::RelistDropTags;
}

}  // namespace qtfiles
