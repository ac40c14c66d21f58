// The file walk: after the last subdirectory the bar steps through the
// files of the current directory, one per key, with each file's size,
// date and time; past the grid's 44th cell the walk goes on in pages.
#include "files/qtfiles_flow.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/record_file.h"

namespace qtfiles {

namespace {

// Steps through the TM3 listing one file at a time and acts on the file under the bar. file_walk
// must come first: it loads the listing and resets the counters. file_walk_next then reads lines
// until it has drawn one file, and file_walk_key waits for keys until one leads elsewhere; the
// Next value each returns names the step to follow. They share FilesState, which holds the place
// in the listing, the grid cell, the cell to repaint and the selected name that the key commands
// use.
constexpr int kListColumns[] = {7, 21, 35, 49};

void title_line(qt::Machine& m, FilesState& s) {
    const std::string line = repeat_char(205, 25) + "List of Files" + repeat_char(205, 20) + repeat_char(209, 1) +
                             repeat_char(205, 3) + "Stats" + repeat_char(205, 3);
    put(m, 9, 5, line, s.colours.border, s.colours.background);
}

// The number is printed over the blanks of the label. number_text puts a blank before it, so the
// digit of page 2 lands at column + 9.
void page_label(qt::Machine& m, FilesState& s, int row) {
    put(m, row, s.column - 1, " ", s.colours.names, s.colours.general);
    put(m, row, s.column, "  Page      ", s.colours.names, s.colours.general);
    m.console.print_at(row, s.column + 8, number_text(s.page));
}

void detail_line(qt::Machine& m, FilesState& s, const std::string& line) {
    const Colours& c = s.colours;
    // A size too wide for 7 places is shown with a unit: 12345678 becomes 11.8M.
    put(m, 8, 50, fit_number(s.selected_size, 7, false), c.names, c.general);
    put(m, 8, 57, "  ", c.names, c.background);
    // A wide size pushes the date and time right. If its last digit is at column 23 instead of 21,
    // moved is 2, so the date is read from 26 to 33 and the time from 36 to 41.
    const int moved = entry_overflow(line);
    put(m, 8, 59, columns(line, 24 + moved, 31 + moved), c.names, c.general);
    put(m, 8, 67, "  ", c.names, c.background);
    put(m, 8, 69, columns(line, 34 + moved, 39 + moved), c.names, c.general);
}

// Where the walk goes at the end of TM3.
Next end_of_files(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    s.selection = 1;
    close_all_files(s);
    // Subdirectories without files still leave something to walk, so control goes back to the
    // directory walk with a message.
    if (!s.file_met && s.walk_subs > 0) {
        reset_paging(s);
        put(m, 5, 6, "No File(s) in This Directory             ", c.general, c.background);
        s.skip_tagged_line = true;
        return Next::DirWalk;
    }
    if (!s.file_met) {
        // An empty root (A: or B:, or any other drive) has no level to go
        // up to: the drive question is offered instead.
        if (s.floppy || s.depth == 0) return Next::ViewAnotherDrive;
        put(m, 5, 6, "No Files or Directories                  ", c.general, c.background);
        print_pause(m, 700);
        redraw_frame_bottom(m, s);
        return Next::GoUp;
    }
    // Copied before reset_paging, so the test below does not depend on what that call leaves in
    // the flag. walk_wrapped then makes file_walk_next draw page labels on the first page too,
    // where cells of the earlier pass may still stand.
    const bool changed = s.page_changed;
    reset_paging(s);
    if (changed) s.walk_wrapped = true;
    return Next::DirWalk;
}

}  // namespace

void file_walk_prompt_row(qt::Machine& m, FilesState& s) {
    select_prompt(m, s, " To Select.....Then Use ", "Letters Above         ");
}

void tag_totals(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    put(m, 7, 42, "#Tagged", c.names, c.background);
    put(m, 8, 43, fit_number(static_cast<double>(s.tagged_count), 5, false), c.names, c.general);
    put(m, 7, 33, "Total #", c.names, c.background);
    put(m, 8, 32, fit_number(s.tagged_bytes, 9, false), c.names, c.general);
}

// Prepares a pass but draws no file. Row, column, group and page are not set here; the pass starts
// from the values they already hold.
Next file_walk(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    s.walk_subs = 0;
    s.byte_total = 0;
    s.index = 0;
    s.page_count = 0;
    s.page_flag = 0;
    s.file_met = false;
    // With no previous cell, the first step has nothing to repaint.
    s.previous = FilesState::Previous::None;
    colour(m, c.names, c.background);
    m.console.print_at(8, 6, std::string(69, ' '));
    file_walk_prompt_row(m, s);
    put(m, 8, 7, "F9 = ", c.names, c.background);
    put(m, 8, 12, "View Utilities", c.text, c.background);
    put(m, 6, 7, "Path = ", c.text, c.background);
    put(m, 7, 51, "Bytes     Date     Time ", c.names, c.background);
    // TM3 must have been made before this point; it is only read here.
    s.listing = read_listing(m, s, "TM3");
    if (s.filter_on && !s.filter_label_suppressed)
        put_beside_message(m, s, 27, "Only " + s.filter_text + " Files Shown", c.names);
    put(m, 23, 4, repeat_char(219, 1) + repeat_char(220, 32), c.border, c.background);
    return Next::FileWalkNext;
}

Next file_walk_next(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    while (true) {
        if (s.listing.at_end()) return end_of_files(m, s);
        // Takes the bar off the last file by redrawing its cell in plain colours. The end test
        // stands before it, so at the end of the listing that cell is left highlighted.
        if (s.previous == FilesState::Previous::File && s.index >= 1)
            put(m, s.previous_row, s.previous_column, s.previous_text, s.page_flag == 1 ? c.general : c.names,
                c.background);
        // Cleared at once, because the loop may pass several lines that are not files before it
        // draws again.
        s.previous = FilesState::Previous::None;
        const std::size_t at = s.listing.next++;
        const std::string& line = s.listing.lines()[at];
        // selection goes up by one with each Down or PgDn and returns to 1 at the end, so with 12
        // files the note comes at the twelfth.
        if (qt::numeric_int(s.file_count_text) == s.selection)
            put_beside_message(m, s, 6, " Last File ", c.names);
        // Cells lie on rows 10 to 20, as row is raised just before drawing. After the eleventh
        // file the walk goes on at row 10 of the next column, from column 7 to 21 for instance.
        if (s.row == 20) {
            s.row = 9;
            ++s.group;
            // Group 4 has no entry in kListColumns; the block below turns it into a new page.
            if (s.group < 4) s.column = kListColumns[s.group];
        }
        // Four columns of 11 are used up. The grid starts over while index runs on, so file 45
        // sits in the first cell but keeps its own place in the name and tag tables. Flipping
        // page_flag changes the colours, which sets new cells apart from old ones still on the
        // screen.
        if (s.group >= 4) {
            ++s.page;
            s.page_flag = 1 - s.page_flag;
            s.page_changed = true;
            s.row = 9;
            s.column = 7;
            s.group = 0;
            s.page_count = 0;
        }
        title_line(m, s);
        const LineKind kind = line_kind(line);
        if (kind == LineKind::Directory) put(m, 6, 14, path_of(line), c.names, c.background);
        // Skipped before anything is counted, so such a line sets neither file_met nor walk_subs.
        if (is_temp_line(line)) continue;
        if (kind == LineKind::SubDirectory) {
            ++s.walk_subs;
            continue;
        }
        if (kind != LineKind::File) continue;
        s.file_met = true;
        s.selected_line = line;
        s.selected_size = s.listing.size_at(at);
        s.selected_name = entry_file_name(line);
        detail_line(m, s, line);
        if (s.tagged_count > 0) tag_totals(m, s);
        // Wipes a tag mark that an earlier page may have left beside this cell. row has not been
        // raised yet, hence the + 1; the mark for this file is drawn further down.
        put(m, s.row + 1, s.column - 1, " ", c.names, c.background);
        const std::string cell = columns(line, 1, 12);
        if (s.page_flag == 1) {
            ++s.row;
            ++s.index;
            ++s.page_count;
            put(m, s.row, s.column, cell, c.general, c.names);
            // The label covers the cell below the bar, showing where the new page stops and the
            // old one begins; the next file overwrites it. Row 20 is the last of a column and has
            // no cell below.
            if (s.row != 20) page_label(m, s, s.row + 1);
        } else {
            // The same place as in the other branch, reckoned before row is raised: 19 here is 20
            // there. A first page on a fresh grid needs no label.
            if ((s.page > 1 || s.walk_wrapped) && s.row != 19) page_label(m, s, s.row + 2);
            ++s.row;
            ++s.index;
            ++s.page_count;
            put(m, s.row, s.column, cell, c.text, c.names);
        }
        table_at(s.file_names, s.index) = s.selected_name;
        if (table_at(s.tag_marks, s.index) == "T")
            put(m, s.row, s.column - 1, repeat_char(16, 1), c.general, c.background);
        s.previous = FilesState::Previous::File;
        s.previous_text = cell;
        s.previous_row = s.row;
        s.previous_column = s.column;
        return Next::FileWalkKey;
    }
}

// A continue keeps the same file and waits for another key, as after tagging; a return leaves the
// file for another step.
Next file_walk_key(qt::Machine& m, FilesState& s) {
    using namespace qt::scan;
    const Colours& c = s.colours;
    while (true) {
        // Codes 8 to 27 pass in every key set, so Tab or backspace arrives here too. Having no
        // branch, they just clear the message row and the loop waits again.
        const FilteredKey key = get_filtered_key(m, KeySet::FileWalk);
        put(m, 5, 6, std::string(60, ' '), c.text, c.background);
        // Goes with the wipe above: a stale end column would push later notes away from a message
        // that is gone.
        s.message_end = 0;
        s.field.clear();
        if (key.scan(kDown) || key.scan(kPgDn)) {
            ++s.selection;
            put(m, 22, 57, number_text(s.selection), c.numbers, c.background);
            return Next::FileWalkNext;
        }
        // Must stand before the plain minus test, or minus would go up a level while files are
        // still tagged.
        if (key.scan(kUp) || (key.is('-') && s.tagged_count > 0)) return untag_all_question(m, s);
        if (key.is('-')) {
            if (s.depth == 0) {
                m.tone(40, 3);
                continue;
            }
            return Next::GoUp;
        }
        if (key.is(13)) {
            // False means nothing was run, so the frame is still intact and needs no redraw.
            if (!run_program(m, s)) continue;
            draw_frame(m, s);
            return Next::RelistDropTags;
        }
        if (key.is(27)) {
            close_all_files(s);
            delete_temp(m, s, "TM3");
            reset_paging(s);
            return Next::ViewAnotherDrive;
        }
        if (key.is('I')) {
            instructions_box(m, s);
            return Next::RelistKeepTags;
        }
        if (key.scan(kDel)) {
            untag_directory(m, s, 3, true);
            continue;
        }
        if (key.is('T') || key.is('U')) {
            if (key.is('T')) tag_file(m, s);
            else untag_file(m, s);
            continue;
        }
        if (key.is('C')) return s.tagged_count > 0 ? Next::CopyTagged : Next::CopyFile;
        if (key.is('D')) {
            // Neither function reports its answer, so even a no is followed by the relisting that
            // drops the tags.
            if (s.tagged_count > 0) delete_tagged(m, s);
            else delete_file(m, s);
            return Next::FreshRelistDropTags;
        }
        if (key.is('R') || key.is('L')) {
            // False comes from ESC in the text field. Answering no to the question gives true and
            // relists.
            if (!(key.is('R') ? rename_file(m, s) : change_label(m, s))) return Next::ViewAnotherDrive;
            file_walk_prompt_row(m, s);
            return Next::FreshRelistDropTags;
        }
        if (key.is('V')) {
            close_all_files(s);
            view_file(m, s, s.selected_name);
            draw_frame(m, s);
            return Next::RelistKeepTags;
        }
        if (key.scan(kF1)) return copy_all_question(m, s);
        if (key.scan(kF2)) return dos_line(m, s, false) ? Next::FreshRelistDropTags : Next::ViewAnotherDrive;
        if (key.scan(kF3)) return make_or_delete_directory(m, s) ? Next::FreshRelistDropTags : Next::ViewAnotherDrive;
        if (key.scan(kF5)) {
            fragmentation_report(m, s);
            return Next::RelistDropTags;
        }
        if (key.scan(kF7)) return find_file(m, s) ? Next::RelistDropTags : Next::ViewAnotherDrive;
        if (key.scan(kF8)) {
            jump_to_dos(m, s);
            draw_frame(m, s);
            return Next::RelistDropTags;
        }
        if (key.scan(kF9)) {
            utilities_box(m, s, Screen::FileWalk);
            return Next::RelistKeepTags;
        }
    }
}

}  // namespace qtfiles
