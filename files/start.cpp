// qtfiles' start and driver loop, the drive question, the "View Another
// Drive" question and the two ways back to the menu. Every entry point
// returns the next one here; the one error handler answers every failed
// operation of qtfiles' own.
#include "files/qtfiles.h"

#include "files/qtfiles_flow.h"
#include "platform/machine/shared_files.h"

namespace qtfiles {

namespace {

// Runs the step that the Next value names and hands back the value that step returns. Because a
// step names its successor here instead of calling it, the stack stays flat however long the user
// moves about. End, and a value that matches no case, both give Next::End, which stops the loop in
// run.
Next dispatch(qt::Machine& m, FilesState& s, Next next) {
    switch (next) {
    case Next::Start: return program_start(m, s);
    case Next::Restart: return restart(m, s);
    case Next::DriveQuestion: return drive_question(m, s);
    case Next::RootScan: return root_scan(m, s);
    case Next::Rescan: return rescan(m, s);
    case Next::TreeScreen: return tree_screen(m, s);
    case Next::TreeKey: return tree_key(m, s);
    case Next::RootWalk: return root_walk(m, s);
    case Next::RootWalkNext: return root_walk_next(m, s);
    case Next::RootWalkKey: return root_walk_key(m, s);
    case Next::RootWalkEnd: return root_walk_end(m, s);
    case Next::EnterLevel: return enter_level(m, s);
    case Next::ListCurrent: return list_current(m, s);
    case Next::RelistKeepTags: return relist_keep_tags(m, s);
    case Next::RelistDropTags: return relist_drop_tags(m, s);
    case Next::FreshRelistDropTags: return fresh_relist_drop_tags(m, s);
    case Next::DirWalk: return dir_walk(m, s);
    case Next::DirWalkPrompt: return dir_walk_prompt(m, s);
    case Next::DirWalkNext: return dir_walk_next(m, s);
    case Next::DirWalkKey: return dir_walk_key(m, s);
    case Next::FileWalk: return file_walk(m, s);
    case Next::FileWalkNext: return file_walk_next(m, s);
    case Next::FileWalkKey: return file_walk_key(m, s);
    case Next::GoUp: return go_up(m, s);
    case Next::CopyFile: return copy_file(m, s);
    case Next::CopyTagged: return copy_tagged(m, s);
    case Next::ViewAnotherDrive: return view_another_drive(m, s);
    case Next::ReturnToMenu: return return_to_menu(m, s);
    case Next::End: break;
    }
    return Next::End;
}

// Errors that follow one another without qtfiles ever waiting for a key
// again would loop for ever; after this many the program ends.
constexpr int kErrorsWithoutProgress = 16;

// The values are matched to Colours by position, so this order has to follow the order of that
// type's members.
Colours colours_of(const qt::ColourScheme& scheme) {
    return {scheme.background, scheme.text,          scheme.numbers,  scheme.names,
            scheme.general,    scheme.backdrop_char, scheme.backdrop, scheme.border};
}

// Step 4 of the start: every working value but the colours and the places.
void reset_state(FilesState& s) {
    // Moving a fresh object over the old one resets each member that is not copied here, including
    // members added later. A caller that still needs home_drive has to save it first, as restart
    // does.
    FilesState fresh;
    fresh.colours = s.colours;
    fresh.install_dir = s.install_dir;
    s = std::move(fresh);
}

void read_home_drive(qt::Machine& m, FilesState& s) {
    std::string drive = trim(qt::files::read_home_drive(m.files));
    // Accepts just an upper-case letter from A to H and a colon: "C:" passes, while "c:", "C" and
    // "Z:" all fall back to the current drive.
    if (drive.size() != 2 || drive[1] != ':' || drive[0] < 'A' || drive[0] > 'H')
        drive = std::string(1, m.files.current_drive()) + ":";
    s.home_drive = drive;
}

// The drive question and the return to the menu both end here.
Next run_menu_in_place(qt::Machine& m, FilesState& s) {
    // Both callers send their DOS commands before coming here, because reset_state also wipes
    // home_drive and view_drive, which those commands depend on. The result is End whether or not
    // the menu could be run.
    close_all_files(s);
    reset_state(s);
    try {
        m.run_in_place("QTMENU.EXE");
    } catch (const qt::BasicError&) {
        // No menu to go back to: qtfiles simply ends.
    }
    return Next::End;
}

}  // namespace

// Replaces the held listing with an empty one, so calling it twice does no harm.
void close_all_files(FilesState& s) { s.listing = Listing{}; }

void reset_paging(FilesState& s) {
    s.page = 1;
    s.page_flag = 0;
    s.page_count = 0;
    s.page_changed = false;
    // Row 9 lies one above the first grid row. The row is meant to be advanced before a name is
    // drawn, as rescan does for its second and later columns.
    s.row = 9;
    s.column = 7;
    s.group = 0;
    s.index = 0;
    s.previous = FilesState::Previous::None;
}

void drop_tags(FilesState& s) {
    s.file_names.assign(1, {});
    s.tag_marks.assign(1, {});
    s.tagged_names.assign(1, {});
    s.dir_names.assign(1, {});
    s.tagged_kinds.assign(1, EntryKind::Missing);
    s.tagged_count = 0;
    s.tagged_bytes = 0;
}

Next program_start(qt::Machine& m, FilesState& s) {
    // In the standard mouse driver interface, function 0 resets the driver, function 5 reads and
    // clears the press count of button 0, and function 3 reads position and buttons. Together they
    // keep an earlier click from counting as an answer.
    m.mouse.call(0);
    m.mouse.call(5, 0);
    m.mouse.call(3);
    // The record files are read here, while \QUINTREL is the current
    // directory: a bare name read later would be created in the user's.
    s.install_dir = m.files.current_path();
    s.colours = colours_of(qt::files::read_colour_scheme(m.files));
    // The order matters: install_dir and colours are set before the reset because it carries them
    // over, and the home drive is read after it because the reset would clear it.
    reset_state(s);
    read_home_drive(m, s);
    colour(m, s.colours.text, s.colours.background);
    return Next::DriveQuestion;
}

Next restart(qt::Machine& m, FilesState& s) {
    // Saved across the reset, since the drive question needs it to find the way back when the user
    // presses ESC.
    const std::string home_drive = s.home_drive;
    reset_state(s);
    s.home_drive = home_drive;
    colour(m, s.colours.text, s.colours.background);
    return Next::DriveQuestion;
}

Next drive_question(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    s.depth = 0;
    s.levels.assign(13, {});
    s.sub_count = 0;
    s.file_count = 0;
    s.byte_total = 0;
    s.dir_tagged = false;
    s.tagged_root_form.clear();
    s.tagged_full_form.clear();
    s.tagged_below_root = false;
    put(m, 22, 6, std::string(42, ' '), c.text, c.background);
    put(m, 22, 6, "Enter Drive To View  (", c.text, c.background);
    m.console.color(c.names, c.background);
    m.console.print("A,B,C,D,E,F,G,H");
    m.console.color(c.text, c.background);
    m.console.print(")");
    put(m, 22, 48, std::string{static_cast<char>(196), static_cast<char>(254), static_cast<char>(196),
                               static_cast<char>(196), ' '},
        0, 7);
    put(m, 22, 47, ".", 20, 7);
    colour(m, c.text, c.background);
    // A button already down when the question comes (the click on the
    // menu's description that started Nimbrel) is no answer: only a press
    // made at the question is, however long it is held.
    bool held = m.mouse.call(3).bx != 0;
    while (true) {
        std::string key = m.inkey();
        const bool down = m.mouse.call(3).bx != 0;
        if (down && !held) key = "\x1b";
        held = down;
        if (key.empty()) {
            m.pass_until_input();
            continue;
        }
        char letter = key.size() == 1 ? key[0] : 0;
        if (letter >= 'a' && letter <= 'h') letter = static_cast<char>(letter - 'a' + 'A');
        if (letter >= 'A' && letter <= 'H') {
            s.view_drive = std::string(1, letter) + ":";
            if (letter == 'A' || letter == 'B') {
                s.floppy = true;
                s.floppy_now = true;
            }
            draw_frame(m, s);
            return Next::RootScan;
        }
        if (key == "\x1b") {
            if (s.view_drive != s.home_drive) run_dos(m, s.home_drive);
            run_dos(m, "CD " + s.install_dir);
            return run_menu_in_place(m, s);
        }
        m.tone(80, 1);
    }
}

Next view_another_drive(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    colour(m, c.text, c.background);
    for (int row : {7, 5, 8}) m.console.print_at(row, 6, std::string(70, ' '));
    s.tagged_bytes = 0;
    s.selection = 1;
    s.floppy = false;
    s.dirs_seen = false;
    s.filter_on = false;
    s.filter_text.clear();
    s.filter_label_suppressed = false;
    s.copy_mode = 0;
    s.copy_all = false;
    // Every way here leaves the screen whose listing this was: F7's field
    // left with ESC on the tree screen no less than ESC in a walk.
    close_all_files(s);
    delete_temp(m, s, "TEM1");
    delete_temp(m, s, "TM3");
    m.tone(180, 1);
    m.console.print_at(22, 6, std::string(57, ' '));
    m.console.print_at(8, 6, std::string(60, ' '));
    reset_paging(s);
    s.byte_total = 0;
    s.file_count = 0;
    s.tagged_count = 0;
    put(m, 22, 6, "View Another Drive ( ", c.text, c.background);
    put(m, 22, 27, "Y - N", c.names, c.background);
    put(m, 22, 32, " )", c.text, c.background);
    put(m, 23, 5, repeat_char(220, 35), c.border, c.background);
    const std::string key = wait_key(m);
    put(m, 22, 64, "           0", c.names, c.background);
    put(m, 21, 62, repeat_char(205, 1), c.border, c.background);
    if (!is_yes(key)) return Next::ReturnToMenu;
    s.depth = 0;
    if (s.view_drive != s.home_drive) run_dos(m, s.home_drive);
    drop_tags(s);
    s.levels.assign(13, {});
    reset_paging(s);
    s.selection = 1;
    return Next::DriveQuestion;
}

Next return_to_menu(qt::Machine& m, FilesState& s) {
    if (s.view_drive != s.home_drive) run_dos(m, s.home_drive);
    run_dos(m, "CD " + s.install_dir);
    // The file walk's utilities box can switch verification on, and DOS keeps that setting after a
    // program ends, so it is switched off on the way out.
    run_dos(m, "VERIFY OFF");
    return run_menu_in_place(m, s);
}

// Holds the state for the whole session and runs one step after another. When a step throws a
// BasicError, handle_error chooses the step to go on with.
int run(qt::Machine& m) {
    FilesState s;
    Next next = Next::Start;
    int errors_in_a_row = 0;
    while (next != Next::End) {
        try {
            next = dispatch(m, s, next);
            // A step that returns normally counts as progress and starts the count afresh.
            errors_in_a_row = 0;
        } catch (const qt::BasicError& error) {
            // The count is raised before the test, so 16 errors in a row are handled and the 17th
            // ends the loop.
            if (++errors_in_a_row > kErrorsWithoutProgress) break;
            next = handle_error(m, s, error);
        }
    }
    close_all_files(s);
    return s.exit_code;
}

}  // namespace qtfiles
