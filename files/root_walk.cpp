// The root walk: the bar steps through the root's subdirectories on the
// tree screen (from TEM1), then rests on the root itself.
#include "files/qtfiles_flow.h"
#include "platform/devices/keyboard.h"

namespace qtfiles {

namespace {

// Moves a highlight bar over a six-column grid of names, each step returning the Next value of the
// step to follow. root_walk sets the listing and the position to their start, root_walk_next
// selects the next subdirectory and root_walk_key acts on it. When the lines or the grid run out,
// root_walk_end waits with the bar on the root. Position, selection and the entry to repaint live
// in FilesState, so root_walk has to run before root_walk_next.
constexpr int kRootWalkColumns[] = {7, 16, 25, 34, 43, 52};

// Takes the bar off the entry it last stood on by printing the saved text in list colours.
// Clearing the marker makes a repeated call do nothing until another entry is selected.
void reprint_previous(qt::Machine& m, FilesState& s) {
    if (s.previous == FilesState::Previous::Directory && s.index >= 1)
        put(m, s.previous_row, s.previous_column, s.previous_text, s.colours.text, s.colours.background);
    s.previous = FilesState::Previous::None;
}

Next leave_for_another_drive(qt::Machine& m, FilesState& s) {
    reset_paging(s);
    close_all_files(s);
    delete_temp(m, s, "TEM1");
    return Next::ViewAnotherDrive;
}

}  // namespace

void untag_directory(qt::Machine& m, FilesState& s, int ticks, bool message) {
    s.dir_tagged = false;
    s.tagged_root_form.clear();
    s.tagged_full_form.clear();
    s.tagged_below_root = false;
    m.tone(45, ticks);
    // The text fills columns 6 to 23 and the 45 blanks columns 24 to 68, so a longer message there
    // is overwritten.
    if (message) put(m, 5, 6, "Directory Untagged" + std::string(45, ' '), s.colours.names, s.colours.background);
}

Next root_walk(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    put(m, 10, 7, "ROOT " + s.view_drive + "\\", c.text, c.background);
    // With "C:" the label takes columns 7 to 14, which puts this character at 15, just before the
    // second name column at 16.
    put(m, 10, 7 + 5 + static_cast<int>(s.view_drive.size()) + 1, repeat_char(179, 1), c.names, c.background);
    s.row = 10;
    s.column = 7;
    s.group = 0;
    s.index = 0;
    s.previous = FilesState::Previous::None;
    s.listing = read_listing(m, s, "TEM1");
    put(m, 22, 54, "ESC=Quit", c.text, c.background);
    return Next::RootWalkNext;
}

Next root_walk_next(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    // Runs before the end tests, so the last directory loses its bar before the root gets it.
    reprint_previous(m, s);
    while (true) {
        if (s.listing.at_end()) return Next::RootWalkEnd;
        const std::string& line = s.listing.lines()[s.listing.next++];
        // Row 9 becomes 10 at the increment below. The root label occupies row 10 of the first
        // column, so that column holds 10 names (rows 11 to 20) and the other five hold 11 each:
        // after 65 names the next line read ends the walk.
        if (s.row == 20) {
            s.row = 9;
            ++s.group;
            if (s.group < 6) s.column = kRootWalkColumns[s.group];
        }
        if (s.group >= 6) return Next::RootWalkEnd;
        // Skipped lines change neither row nor index, so the grid has no gaps and dir_names fills
        // from index 1.
        if (line.substr(0, 4) == "TEM1" || is_temp_line(line) || line_kind(line) != LineKind::SubDirectory) continue;
        ++s.row;
        ++s.index;
        s.selected_name = trim(columns(line, 1, 8));
        table_at(s.dir_names, s.index) = s.selected_name;
        put(m, s.row, s.column, columns(line, 1, 8), c.text, c.names);
        s.previous = FilesState::Previous::Directory;
        s.previous_text = columns(line, 1, 8);
        s.previous_row = s.row;
        s.previous_column = s.column;
        return Next::RootWalkKey;
    }
}

Next root_walk_key(qt::Machine& m, FilesState& s) {
    using namespace qt::scan;
    while (true) {
        const FilteredKey key = get_filtered_key(m, KeySet::RootWalk);
        if (key.scan(kDown) || key.scan(kPgDn)) return Next::RootWalkNext;
        if (key.scan(kUp) || key.scan(kPgUp)) {
            // Up does not step back one entry but restarts the walk. root_walk forgets the
            // previous entry, so the bar must be removed first.
            reprint_previous(m, s);
            close_all_files(s);
            return Next::RootWalk;
        }
        if (key.is(13)) {
            s.levels[1] = s.selected_name;
            s.depth = 1;
            close_all_files(s);
            delete_temp(m, s, "TEM1");
            return Next::EnterLevel;
        }
        if (key.is(27)) return leave_for_another_drive(m, s);
        if (key.is('I')) {
            instructions_box(m, s);
            return Next::Rescan;
        }
        if (key.scan(kF6)) {
            if (!extension_filter_prompt(m, s)) return Next::ViewAnotherDrive;
            tree_prompt_row(m, s);
            continue;
        }
        if (key.scan(kDel)) {
            untag_directory(m, s, 5, true);
            continue;
        }
        if (key.is('T')) {
            tag_directory(m, s, false);
            continue;
        }
        if (key.is('U')) {
            untag_selected_directory(m, s, false);
            continue;
        }
        if (key.is('D')) {
            erase_directory(m, s, true);
            return Next::Rescan;
        }
        if (key.is('L')) return change_label(m, s) ? Next::Rescan : Next::ViewAnotherDrive;
        if (key.extended) {
            // The cast keeps codes above 127 positive where char is signed. An empty result means
            // the key is no tool, and the loop waits again.
            if (auto next = tree_tool(m, s, static_cast<unsigned char>(key.key))) return *next;
        }
    }
}

Next root_walk_end(qt::Machine& m, FilesState& s) {
    using namespace qt::scan;
    const Colours& c = s.colours;
    put(m, 10, 7, "ROOT " + s.view_drive + "\\", c.text, c.names);
    while (true) {
        const std::string key = wait_key(m);
        const bool extended = key.size() == 2 && key[0] == '\0';
        const int code = extended ? static_cast<unsigned char>(key[1]) : static_cast<unsigned char>(key[0]);
        if (!extended && code == 13) return list_root_files(m, s);
        if (!extended && code == 27) return leave_for_another_drive(m, s);
        if (!extended && (code == 'I' || code == 'i')) {
            instructions_box(m, s);
            return Next::Rescan;
        }
        if (extended && code == kF6) {
            if (!extension_filter_prompt(m, s)) return Next::ViewAnotherDrive;
            tree_prompt_row(m, s);
            continue;
        }
        if (extended && code == kDel) {
            untag_directory(m, s, 5, false);
            continue;
        }
        if (extended) {
            if (auto next = tree_tool(m, s, code)) return *next;
        }
        put(m, 10, 7, "ROOT " + s.view_drive + "\\", c.text, c.background);
        close_all_files(s);
        return Next::RootWalk;
    }
}

}  // namespace qtfiles
