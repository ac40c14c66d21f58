// The root scan (DIR of the root into TEE, its subdirectories in columns
// beside the drive's statistics) and the tree screen that waits on it.
#include "files/drive_probe.h"
#include "files/qtfiles_flow.h"
#include "platform/devices/keyboard.h"

namespace qtfiles {

namespace {

// Columns of the root's grid, by column group.
constexpr int kRootColumns[] = {7, 16, 25, 34, 43, 52};

// Only the root form is compared, and the mark goes in the cell just left of the name.
void tag_mark_if_tagged(qt::Machine& m, FilesState& s, const std::string& name, int row, int column) {
    if (s.dir_tagged && !name.empty() && s.view_drive + "\\" + name == s.tagged_root_form)
        put(m, row, column - 1, repeat_char(4, 1), s.colours.general, s.colours.background);
}

void root_scan_headings(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    put(m, 10, 7, "ROOT " + s.view_drive + "\\", c.text, c.names);
    // The separator follows the heading: 7, plus 5 for "ROOT ", 2 for a drive such as C: and 1 for
    // the backslash, gives 15, the same column as the separators after the names in the first
    // group.
    put(m, 10, 7 + 5 + static_cast<int>(s.view_drive.size()) + 1, repeat_char(179, 1), c.names, c.background);
    draw_stats_edge(m, s);
    put(m, 14, 64, "Root     ", c.names, c.background);
    put(m, 10, 64, "Drive = ", c.names, c.background);
    put(m, 6, 7, "Path = ", c.text, c.background);
    put(m, 11, 64, "Volume Name", c.text, c.background);
    draw_stats_labels(m, s);
    // rescan overwrites this zero only when it meets a file line, so a root without files keeps
    // it.
    put(m, 22, 64, "           0", c.names, c.background);
}

}  // namespace

// Makes the viewed drive's root the current directory and then runs rescan directly, within the
// same step of the driver loop.
Next root_scan(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    colour(m, c.text, c.background);
    clear_rows(m, 5, 8, 6, 60);
    s.message_end = 0;
    please_wait(m, s, 8, 7);
    put(m, 9, 26, "List of Directories", c.border, c.background);
    put(m, 9, 67, "Stats", c.text, c.background);
    colour(m, c.text, c.background);
    clear_rows(m, 10, 20, 6, 57);
    // drive_question sets this flag for A and B; it is cleared here so that the change to the home
    // drive happens once per answer.
    if (s.floppy_now) {
        s.floppy_now = false;
        run_dos(m, s.home_drive);
    }
    if (s.view_drive != s.home_drive) {
        probe_writable(m.files, s.view_drive + "\\", "XC4");
        run_dos(m, s.view_drive);
    }
    run_dos(m, "CD " + s.view_drive + "\\");
    return rescan(m, s);
}

// Changes neither drive nor directory itself, but lists what root_scan or the last tool left
// current. Totals start from zero because each file line adds to them.
Next rescan(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    s.byte_total = 0;
    colour(m, c.text, c.background);
    clear_rows(m, 5, 5, 6, 62);
    s.message_end = 0;
    clear_rows(m, 7, 7, 6, 62);
    clear_rows(m, 10, 20, 6, 57);
    // The listing is held in a local object, so its lines and data outlive close_all_files and the
    // deletion of TEE below.
    const Listing tee = dir_into(m, s, "", "TEE");
    root_scan_headings(m, s);
    int row = 10, column = 7, group = 0;
    s.sub_count = 0;
    s.file_count = 0;
    std::string last_sub;
    const std::vector<std::string>& lines = tee.lines();
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        // The row is raised before a name is drawn, so the first column fills rows 11 to 20 under
        // the ROOT heading, and the later ones start from 9 and fill rows 10 to 20.
        if (row == 20) {
            row = 9;
            ++group;
            if (group < 5) column = kRootColumns[group];
        }
        // Five groups hold 10 + 4 * 11 = 54 names. The line after the 54th, whatever its kind,
        // waits for a key, and drawing then goes on from the first column.
        if (group == 5) {
            wait_key(m);
            row = 9;
            column = 7;
            group = 0;
        }
        if (!is_temp_line(line)) {
            switch (line_kind(line)) {
            case LineKind::Volume: put(m, 12, 64, volume_label_of(line), c.names, c.background); break;
            // Kept for the free bytes, which are worked out after the loop.
            case LineKind::Summary: s.summary_line = line; break;
            case LineKind::Directory:
                put(m, 10, 72, s.view_drive, c.names, c.background);
                s.current_path = path_of(line);
                put(m, 6, 14, s.current_path, c.names, c.background);
                break;
            case LineKind::SubDirectory:
                ++row;
                ++s.sub_count;
                last_sub = trim(columns(line, 1, 8));
                put(m, row, column, columns(line, 1, 8), c.text, c.background);
                put(m, row, column + 8, repeat_char(179, 1), c.names, c.background);
                break;
            case LineKind::File:
                if (s.dir_tagged) put(m, 9, 6, repeat_char(4, 1), c.general, c.background);
                s.byte_total += tee.size_at(at);
                put(m, 22, 64, fit_number(s.byte_total, 12, true), c.names, c.background);
                ++s.file_count;
                break;
            case LineKind::Header:
            case LineKind::Skip: break;
            }
        }
        // Runs after every line, not just directory lines; until the first subdirectory last_sub
        // is empty and nothing is drawn.
        tag_mark_if_tagged(m, s, last_sub, row, column);
    }
    put(m, 18, 64, trim(number_text(s.file_count)) + "   ", c.names, c.background);
    if (s.sub_count == 0) {
        put(m, 8, 6, std::string(35, ' '), c.names, c.background);
        put(m, 8, 6, "No Directories", c.names, c.background);
    }
    put(m, 16, 64, number_text(s.sub_count) + " Sub(s) ", c.names, c.background);
    close_all_files(s);
    delete_temp(m, s, "TEE");
    s.free_bytes = free_bytes_of(s.summary_line);
    put(m, 20, 64, fit_number(static_cast<double>(s.free_bytes), 12, true), c.names, c.background);
    // With no subdirectories there is nothing to choose on the tree screen, so the root's files
    // are listed at once. The counts are already on the screen when they are zeroed.
    if (s.sub_count == 0) {
        s.sub_count = 0;
        s.file_count = 0;
        const Next next = list_root_files(m, s);
        // Without an extension filter, the directory data just read is passed on in next_tm3.
        if (!s.filter_on) s.next_tm3 = tee.data;
        return next;
    }
    return Next::TreeScreen;
}

// Reached from ENTER on the tree screen and from a root without subdirectories. It only drops the
// old listing and sets the two flags; the work is left to the EnterLevel step.
Next list_root_files(qt::Machine& m, FilesState& s) {
    close_all_files(s);
    delete_temp(m, s, "TEM1");
    s.list_root = true;
    s.enter_without_cd = true;
    return Next::EnterLevel;
}

// An empty result means the key is no tool key, and tree_key goes on testing it. F6 and Del are
// handled there instead, since they can stay on the screen without a rescan.
std::optional<Next> tree_tool(qt::Machine& m, FilesState& s, int scan_code) {
    using namespace qt::scan;
    switch (scan_code) {
    case kF2: return dos_line(m, s, true) ? Next::Rescan : Next::ViewAnotherDrive;
    case kF3: return make_or_delete_directory(m, s) ? Next::Rescan : Next::ViewAnotherDrive;
    case kF4: return disk_check(m, s);
    case kF5: free_memory_report(m, s); return Next::Rescan;
    case kF7: return find_file(m, s) ? Next::Rescan : Next::ViewAnotherDrive;
    case kF8:
        jump_to_dos(m, s);
        // The whole frame is drawn again because rescan repaints only the areas inside it.
        draw_frame(m, s);
        return Next::Rescan;
    case kF10: utilities_box(m, s, Screen::Tree); return Next::Rescan;
    default: return std::nullopt;
    }
}

void tree_prompt_row(qt::Machine& m, FilesState& s) {
    select_prompt(m, s, " To Select.....Then Press ", "ENTER        ");
}

// Drawing is kept apart from tree_key, so a step that returns TreeKey waits for a key without
// repainting. The TEM1 made here is deleted on ENTER and on ESC.
Next tree_screen(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    tree_prompt_row(m, s);
    put(m, 8, 7, "F10 = ", c.names, c.background);
    put(m, 8, 13, "View Utilities", c.text, c.background);
    put(m, 22, 54, "ESC=Quit ", c.text, c.background);
    show_pending_message(m, s);
    dir_into(m, s, "", "TEM1");
    return Next::TreeKey;
}

Next tree_key(qt::Machine& m, FilesState& s) {
    using namespace qt::scan;
    while (true) {
        const std::string key = wait_key(m);
        // An extended key comes as a zero byte and a scan code. The two sorts must be kept apart:
        // PgUp has scan code 73, which is also the letter I.
        const bool extended = key.size() == 2 && key[0] == '\0';
        const int code = extended ? static_cast<unsigned char>(key[1]) : static_cast<unsigned char>(key[0]);
        if (!extended && code == 13) return list_root_files(m, s);
        if (!extended && (code == 'I' || code == 'i')) {
            instructions_box(m, s);
            return Next::Rescan;
        }
        if (!extended && code == 27) {
            reset_paging(s);
            s.field.clear();
            delete_temp(m, s, "TEM1");
            return Next::ViewAnotherDrive;
        }
        if (extended && code == kF6) {
            if (!extension_filter_prompt(m, s)) return Next::ViewAnotherDrive;
            // The filter question is answered without leaving this loop, so the prompt row has to
            // be put back here.
            tree_prompt_row(m, s);
            continue;
        }
        // Must come before the fall-through below, which would take a function key as the start of
        // a walk.
        if (extended) {
            if (auto next = tree_tool(m, s, code)) return *next;
        }
        if (extended && code == kDel) {
            untag_directory(m, s, 5, false);
            continue;
        }
        const Colours& c = s.colours;
        // Any key not handled above starts the walk through the root; the heading loses its
        // highlight because the selection moves off it.
        put(m, 10, 7, "ROOT " + s.view_drive + "\\", c.text, c.background);
        return Next::RootWalk;
    }
}

}  // namespace qtfiles
