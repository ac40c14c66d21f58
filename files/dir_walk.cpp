// The directory lists: entering a level of the path stack, the fresh
// listing of the current directory into TM3 with its two passes (the
// subdirectories, then the statistics and the files), the directory walk
// over the subdirectories, going up, and the extension filter.
#include "files/qtfiles_flow.h"
#include "platform/devices/keyboard.h"

namespace qtfiles {

namespace {

// Each cell of the list grid is 14 columns wide: twelve of text, one for the bar and one for the
// mark of the next cell. Text at 7 ends at 18, the bar stands at 19, the next mark at 20 and the
// next text at 21.
constexpr int kListColumns[] = {7, 21, 35, 49};
// Levels 1 to 9 can be entered; enter_level turns back at depth 10 before it runs any CD.
constexpr int kTooManySubs = 10;

// The row wrap of the list grid; false when the grid is full (column
// group 4).
bool wrap_cell(FilesState& s) {
    // The callers raise the row before they draw, so 9 means nothing drawn yet in this column and
    // rows 10 to 20 hold eleven cells. Four columns make 44 cells; the wrap after the 44th sets
    // group 4 and leaves the column at 49.
    if (s.row == 20) {
        s.row = 9;
        ++s.group;
        if (s.group < 4) s.column = kListColumns[s.group];
    }
    return s.group < 4;
}

// Compares text only, with the drive and the name joined as in C:\WORK; the name must come without
// padding.
bool is_tagged_directory(const FilesState& s, const std::string& name) {
    return s.dir_tagged && s.view_drive + "\\" + name == s.tagged_root_form;
}

// The last column group gets no bar, as no cell follows it.
void bar_after(qt::Machine& m, FilesState& s) {
    if (s.group < 3) put(m, s.row, s.column + 12, repeat_char(179, 1), s.colours.names, s.colours.background);
}

// Pass 1: the subdirectories. False when the grid filled up (pass 2 is
// skipped then).
bool subdirectory_pass(qt::Machine& m, FilesState& s, const Listing& tm3) {
    const Colours& c = s.colours;
    bool tagged_shown = false;
    for (const std::string& line : tm3.lines()) {
        // The check comes before the line is classified, so after 44 subdirectories the next line
        // of any kind, even a file or a summary, ends the pass with false.
        if (!wrap_cell(s)) return false;
        if (is_temp_line(line)) continue;
        const LineKind kind = line_kind(line);
        if (kind == LineKind::Directory) {
            put(m, 6, 7, std::string(50, ' '), c.text, c.background);
            s.current_path = path_of(line);
            s.current_path_long = path_of(line, 75);
            put(m, 6, 14, s.current_path, c.names, c.background);
        } else if (kind == LineKind::SubDirectory) {
            s.dirs_seen = true;
            ++s.row;
            put(m, s.row, s.column, columns(line, 1, 8) + "<DIR", c.text, c.background);
            bar_after(m, s);
            if (is_tagged_directory(s, trim(columns(line, 1, 8)))) {
                put(m, s.row, s.column - 1, repeat_char(4, 1), c.general, c.background);
                tagged_shown = true;
            }
        }
    }
    // No cell of this listing carries the tagged directory, so the mark goes beside the title row
    // to show that a tag still exists elsewhere.
    if (s.dir_tagged && !tagged_shown) put(m, 9, 6, repeat_char(4, 1), c.general, c.background);
    return true;
}

// Pass 2: the statistics of every entry and the files while the grid has
// room; the more-arrow when it has not.
void file_pass(qt::Machine& m, FilesState& s, const Listing& tm3) {
    const Colours& c = s.colours;
    // The counts start at zero here and not in the caller, so they stay as they were when pass 1
    // filled the grid and this pass is skipped.
    s.sub_count = 0;
    s.file_count = 0;
    s.byte_total = 0;
    put(m, 6, 7, "Path = ", c.text, c.background);
    put(m, 11, 64, "Volume Name", c.text, c.background);
    put(m, 12, 64, std::string(12, ' '), c.text, c.background);
    const std::vector<std::string>& lines = tm3.lines();
    // An index is used because size_at needs the line's position in the listing.
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        // Once set, the flag stays set for the rest of the pass, so later files are still counted
        // and summed though not drawn. With 4 subdirectories and 50 files, 40 files are drawn and
        // 10 more only counted.
        if (!wrap_cell(s)) s.more = true;
        if (is_temp_line(line)) continue;
        switch (line_kind(line)) {
        case LineKind::Summary: s.summary_line = line; break;
        case LineKind::Directory:
            s.current_path = path_of(line);
            put(m, 6, 14, s.current_path, c.names, c.background);
            break;
        case LineKind::Volume: put(m, 12, 64, volume_label_of(line), c.names, c.background); break;
        case LineKind::SubDirectory: ++s.sub_count; break;
        case LineKind::File:
            s.byte_total += tm3.size_at(at);
            put(m, 22, 64, fit_number(s.byte_total, 12, true), c.names, c.background);
            if (s.more) {
                ++s.row;
                ++s.file_count;
                s.group = 3;
                put(m, 21, 62, repeat_char(25, 1), 14, c.background);
            } else {
                // Blanks the mark column of the cell about to be filled, hence row + 1 before the
                // row is raised; a mark from an earlier listing would otherwise remain there.
                put(m, s.row + 1, s.column - 1, " ", c.names, c.background);
                ++s.row;
                ++s.file_count;
                put(m, s.row, s.column, columns(line, 1, 12), c.names, c.background);
                bar_after(m, s);
                // Tag marks are looked up by the file's number in the listing, counted from 1.
                // They fit only while the files keep their order, which is why a fresh listing
                // drops them.
                if (table_at(s.tag_marks, s.file_count) == "T" && s.group < 4)
                    put(m, s.row, s.column - 1, repeat_char(16, 1), c.general, c.background);
            }
            break;
        case LineKind::Header:
        case LineKind::Skip: break;
        }
    }
    put(m, 16, 64, std::string(11, ' '), c.names, c.background);
    put(m, 16, 64, number_text(s.sub_count) + " Sub(s)", c.names, c.background);
    // Read after the loop, when the last summary line of the listing has been stored.
    s.free_bytes = free_bytes_of(s.summary_line);
    put(m, 20, 64, std::string(11, ' '), c.names, c.background);
    put(m, 20, 64, fit_number(static_cast<double>(s.free_bytes), 12, true), c.names, c.background);
    put(m, 18, 64, number_text(s.file_count) + "    ", c.names, c.background);
    s.file_count_text = number_text(s.file_count);
}

// Draws whatever TM3 holds without running a new directory command, then hands over to the walk.
Next listing_passes(qt::Machine& m, FilesState& s) {
    // Every listing, a re-list too, walks its files from the first again.
    s.selection = 1;
    const Listing tm3 = read_listing(m, s, "TM3");
    // Pass 2 goes on from the row and column where pass 1 stopped, so the position is set here
    // once and not between the passes.
    s.row = 9;
    s.column = 7;
    s.group = 0;
    s.index = 0;
    s.more = false;
    if (subdirectory_pass(m, s, tm3)) file_pass(m, s, tm3);
    close_all_files(s);
    put(m, 22, 6, std::string(57, ' '), s.colours.names, s.colours.background);
    // The walk uses the same position fields to go over the cells just drawn, so they return to
    // the first cell. Clearing the previous selection keeps dir_walk_next from redrawing a cell of
    // the old list.
    s.row = 9;
    s.column = 7;
    s.group = 0;
    s.index = 0;
    s.general_mode = false;
    s.previous = FilesState::Previous::None;
    return Next::DirWalk;
}

// Joins the levels from index 1: depth 2 with WORK and SUB gives CD\WORK\SUB. At depth 0 the
// result is a bare CD, which does not go to the root, so enter_level handles that case itself.
std::string level_cd(const FilesState& s) {
    std::string line = "CD";
    for (int level = 1; level <= s.depth; ++level) line += "\\" + s.levels[level];
    return line;
}

void prepare_list_title(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    s.byte_total = 0;
    s.row = 9;
    s.group = 0;
    put(m, 9, 26, repeat_char(205, 4) + "List of Files" + repeat_char(205, 4), c.border, c.background);
    colour(m, c.text, c.background);
    clear_rows(m, 10, 20, 6, 57);
    clear_rows(m, 5, 8, 6, 70);
    s.message_end = 0;
}

}  // namespace


// Makes the directory at the current depth current and chooses what comes next. A subdirectory is
// always listed directly; the root is listed directly only when list_root asks for it, and
// otherwise goes through the root scan.
Next enter_level(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    // Only the very next listing may take the root scan's.
    const std::shared_ptr<const ListingLines> made = std::move(s.next_tm3);
    s.next_tm3.reset();
    put(m, 22, 64, "           0", c.names, c.background);
    reset_paging(s);
    if (s.depth >= kTooManySubs) {
        m.beep();
        put(m, 5, 6, "TOO MANY SUBS", c.general, c.background);
        m.pass();
        m.clock.count_loop(15000);
        close_all_files(s);
        return Next::Restart;
    }
    draw_level_name(m, s);
    // These three requests hold for one entry only. They are copied and cleared before acting, so
    // that the next level does not inherit them.
    const bool list_root = s.list_root;
    const bool without_cd = s.enter_without_cd;
    const bool going_up = s.going_up;
    s.list_root = false;
    s.enter_without_cd = false;
    s.going_up = false;
    // Going up from depth 1 to 0 needs the explicit root path, because level_cd has no levels left
    // to name.
    if (s.depth == 0 && going_up) run_dos(m, "CD " + s.view_drive + "\\");
    else if (!without_cd && s.depth > 0) run_dos(m, level_cd(s));
    prepare_list_title(m, s);
    if (list_root || s.depth > 0) {
        // The ready listing describes the root, so it is handed on for that case alone and dropped
        // for any deeper level.
        if (list_root && s.depth == 0) s.next_tm3 = made;
        return Next::ListCurrent;
    }
    return Next::RootScan;
}

Next list_current(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    put(m, 22, 6, std::string(57, ' '), c.names, c.background);
    close_all_files(s);
    s.selection = 1;
    s.byte_total = 0;
    colour(m, c.names, c.background);
    for (int row : {5, 7, 8}) m.console.print_at(row, 6, std::string(70, ' '));
    please_wait(m, s, 8, 7);
    put(m, 22, 54, "ESC=Quit", c.text, c.background);
    put(m, 6, 7, "Path = ", c.text, c.background);
    select_prompt(m, s, " To Select.....Then Press ", "ENTER      ");
    // A ready listing saves running the directory command. It is stored under the name TM3, the
    // same name listing_passes reads, and the extension filter is not applied to it here.
    if (s.next_tm3) {
        s.kept_listings["TM3"] = std::move(s.next_tm3);
        s.next_tm3.reset();
    } else {
        dir_into(m, s, s.filter_on ? s.filter_text : std::string(), "TM3");
    }
    return listing_passes(m, s);
}

// For a redraw when the directory has not changed: TM3 is read again as it is, so the file numbers
// behind the tags still fit.
Next relist_keep_tags(qt::Machine& m, FilesState& s) { return listing_passes(m, s); }

Next relist_drop_tags(qt::Machine& m, FilesState& s) {
    drop_tags(s);
    return listing_passes(m, s);
}

// Unlike the two above, this makes TM3 anew, for use after an action that may have changed the
// directory.
Next fresh_relist_drop_tags(qt::Machine& m, FilesState& s) {
    drop_tags(s);
    return list_current(m, s);
}

Next dir_walk(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    colour(m, c.text, c.background);
    clear_rows(m, 7, 8, 6, 70);
    put(m, 8, 7, "F10 = ", c.names, c.background);
    put(m, 8, 13, "View Ulitities", c.text, c.background);
    put(m, 9, 26, "List Of Directories", c.border, c.background);
    // The text is cut to 59 characters so that the line, starting at column 6, ends at column 78
    // at the latest. The flag suppresses the line for one pass only.
    if (s.dir_tagged && !s.skip_tagged_line) {
        put(m, 5, 6, "Tagged <DIR (" + s.tagged_root_form.substr(0, 59) + ")", c.general, c.background);
        if (s.tagged_below_root)
            put(m, 5, 6, "Tagged <DIR (" + s.tagged_full_form.substr(0, 59) + ")", c.general, c.background);
    }
    s.skip_tagged_line = false;
    // Comes after the rows are cleared and the tag line is drawn; erase_directory leaves its "Not
    // erased" text here for the relist that follows.
    show_pending_message(m, s);
    return dir_walk_prompt(m, s);
}

// Kept apart from dir_walk_prompt so that the filter key can restore the row without reading the
// listing again and losing the selection.
void dir_walk_prompt_row(qt::Machine& m, FilesState& s) {
    select_prompt(m, s, " To Select.....Then Press ", "ENTER       ");
    put(m, 22, 54, "ESC=Quit ", s.colours.text, s.colours.background);
}

// Reading TM3 again starts the walk from its first line, which the Up key relies on.
Next dir_walk_prompt(qt::Machine& m, FilesState& s) {
    dir_walk_prompt_row(m, s);
    s.listing = read_listing(m, s, "TM3");
    return Next::DirWalkNext;
}

// Moves the highlight one subdirectory on and returns to wait for a key. Lines of other kinds are
// passed over, and the end of the listing leads to the file walk.
Next dir_walk_next(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    // Taken before a wrap can switch general_mode, so the cell being left is restored in the
    // colour of its own page.
    const int list_colour = s.general_mode ? c.general : c.text;
    while (true) {
        if (s.listing.at_end()) {
            close_all_files(s);
            return Next::FileWalk;
        }
        if (s.previous == FilesState::Previous::Directory)
            put(m, s.previous_row, s.previous_column, s.previous_text, list_colour, c.background);
        s.previous = FilesState::Previous::None;
        if (s.dir_tagged) put(m, 9, 6, repeat_char(4, 1), c.general, c.background);
        const std::string& line = s.listing.lines()[s.listing.next++];
        // Past the 44th cell the walk starts over at the first cell, in the general colour. The
        // current line is not lost: a 45th subdirectory appears at row 10, column 7, with index 1.
        if (!wrap_cell(s)) {
            s.row = 9;
            s.column = 7;
            s.group = 0;
            s.index = 0;
            s.general_mode = true;
        }
        const LineKind kind = line_kind(line);
        if (is_temp_line(line) || (kind != LineKind::SubDirectory && kind != LineKind::File)) continue;
        put(m, s.row + 1, s.column - 1, " ", c.text, c.background);
        if (kind == LineKind::File) continue;
        s.dirs_seen = true;
        ++s.index;
        s.selected_name = trim(columns(line, 1, 8));
        table_at(s.dir_names, s.index) = s.selected_name;
        ++s.row;
        const std::string cell = columns(line, 1, 8) + "<DIR";
        // Background 7 highlights the selection; the text and position saved below let the next
        // step or the Up key draw it back to normal.
        put(m, s.row, s.column, cell, c.text, 7);
        if (is_tagged_directory(s, s.selected_name))
            put(m, s.row, s.column - 1, repeat_char(4, 1), c.general, c.background);
        colour(m, s.general_mode ? c.general : c.text, c.background);
        s.previous = FilesState::Previous::Directory;
        s.previous_text = cell;
        s.previous_row = s.row;
        s.previous_column = s.column;
        return Next::DirWalkKey;
    }
}

// Keys that leave the list as it is continue the loop on the same selection; the others return the
// next step. Where an action returns a bool, false leads to the drive question.
Next dir_walk_key(qt::Machine& m, FilesState& s) {
    using namespace qt::scan;
    const Colours& c = s.colours;
    while (true) {
        const FilteredKey key = get_filtered_key(m, KeySet::DirWalk);
        if (key.scan(kDown) || key.scan(kPgDn)) return Next::DirWalkNext;
        // Up does not step back one entry: it restores the highlighted cell, resets the position
        // and walks again from the first subdirectory.
        if (key.scan(kUp)) {
            close_all_files(s);
            put(m, s.previous_row, s.previous_column, s.previous_text, c.text, c.background);
            s.previous = FilesState::Previous::None;
            s.row = 9;
            s.column = 7;
            s.group = 0;
            s.index = 0;
            s.general_mode = false;
            return Next::DirWalkPrompt;
        }
        if (key.is(13)) {
            s.filter_label_suppressed = false;
            // At depth 0 with WORK selected this gives depth 1 and levels[1] = WORK, from which
            // enter_level builds CD\WORK. The depth rises even when the name does not fit the
            // array, and enter_level checks the limit.
            ++s.depth;
            if (s.depth < static_cast<int>(s.levels.size())) s.levels[s.depth] = s.selected_name;
            close_all_files(s);
            delete_temp(m, s, "TM3");
            reset_paging(s);
            s.field.clear();
            put(m, 21, 62, repeat_char(205, 1), c.border, c.background);
            return Next::EnterLevel;
        }
        if (key.is('-')) {
            // Going up would drop the file tags, so the key is ignored while there are some. At
            // the root it only sounds a tone, which keeps the depth from going below zero.
            if (s.tagged_count > 0) continue;
            if (s.depth == 0) {
                m.tone(40, 3);
                continue;
            }
            return Next::GoUp;
        }
        if (key.is(27)) {
            close_all_files(s);
            delete_temp(m, s, "TM3");
            reset_paging(s);
            s.field.clear();
            return Next::ViewAnotherDrive;
        }
        if (key.is('I')) {
            instructions_box(m, s);
            reset_paging(s);
            colour(m, c.text, c.background);
            clear_rows(m, 10, 20, 6, 57);
            return Next::RelistKeepTags;
        }
        if (key.scan(kF6)) {
            // The filter is only stored here. The list on the screen stays as it is, and the
            // filter takes effect when list_current next makes TM3, for instance on entering a
            // subdirectory.
            if (!extension_filter_prompt(m, s)) return Next::ViewAnotherDrive;
            s.filter_label_suppressed = true;
            dir_walk_prompt_row(m, s);
            continue;
        }
        if (key.scan(kDel)) {
            untag_directory(m, s, 3, true);
            continue;
        }
        if (key.is('T')) {
            tag_directory(m, s, true);
            continue;
        }
        if (key.is('U')) {
            untag_selected_directory(m, s, true);
            continue;
        }
        if (key.is('D')) {
            close_all_files(s);
            // Works on selected_name, set by dir_walk_next. The relist follows even when the
            // question is answered with no.
            erase_directory(m, s, false);
            return Next::FreshRelistDropTags;
        }
        if (key.is('L')) return change_label(m, s) ? Next::FreshRelistDropTags : Next::ViewAnotherDrive;
        if (key.scan(kF2)) return dos_line(m, s, false) ? Next::RelistDropTags : Next::ViewAnotherDrive;
        if (key.scan(kF3)) return make_or_delete_directory(m, s) ? Next::FreshRelistDropTags : Next::ViewAnotherDrive;
        if (key.scan(kF7)) return find_file(m, s) ? Next::RelistDropTags : Next::ViewAnotherDrive;
        if (key.scan(kF8)) {
            jump_to_dos(m, s);
            draw_frame(m, s);
            return Next::FreshRelistDropTags;
        }
        if (key.scan(kF10)) {
            utilities_box(m, s, Screen::DirWalk);
            return Next::RelistDropTags;
        }
    }
}

// Needs a depth of at least 1, which dir_walk_key checks. The filter ends here, while entering a
// subdirectory keeps it. From \WORK\SUB the depth falls to 1 and enter_level runs CD\WORK; TM3 is
// deleted because it lists the directory being left.
Next go_up(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    s.filter_on = false;
    s.filter_text.clear();
    s.filter_label_suppressed = false;
    s.going_up = true;
    --s.depth;
    reset_paging(s);
    put(m, 21, 62, repeat_char(205, 1), c.border, c.background);
    colour(m, c.text, c.background);
    clear_rows(m, 10, 20, 6, 57);
    drop_tags(s);
    close_all_files(s);
    delete_temp(m, s, "TM3");
    return Next::EnterLevel;
}

// False means the field was left without a value. An empty entry returns true and keeps the filter
// as it was, while TXT is stored as .TXT, the dot being added here.
bool extension_filter_prompt(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    put(m, 22, 6, std::string(57, ' '), c.text, c.background);
    m.tone(840, 2);
    put(m, 22, 6, "Enter EXT For Selective Viewing  (     )...Don't Add <.>", c.text, c.background);
    const std::optional<std::string> text = edit_field(m, s, 22, 41, 3, 90);
    if (!text) return false;
    if (!text->empty()) {
        s.filter_on = true;
        s.filter_text = "." + *text;
    }
    s.field.clear();
    return true;
}

}  // namespace qtfiles
