// The working values of qtmenu, kept for the whole run in one struct. The
// names follow the menu shell's own terms; other screens of qtmenu (launch,
// services) read and set them directly.
#pragma once
#include <string>

#include "menu/clock.h"
#include "menu/launch.h"
#include "menu/next.h"
#include "menu/screen_saver.h"
#include "menu/spooler.h"
#include "menu/timer.h"
#include "platform/machine/shared_files.h"

namespace qtmenu {

// The prompt line editor's values: set by the caller, then Next::Editor.
struct EditorState {
    int start_column = 6;
    int context = 0;       // which prompt is answered (see prompt_editor.h)
    int max_length = 0;
    std::string entry_text;
    int position = 1;      // characters typed + 1
    int current_column = 6;
    int highest_code = 127;
};

// The answers of the manual add, kept between its prompts.
struct ManualAddState {
    long number = 0;
    std::string drive;
    std::string path;
    std::string command;
    std::string name;
};

struct QtMenu {
    // --- set at menu initialisation --------------------------------------
    bool at_class = true;           // BIOS model byte FCh
    long title_delay_count = 0;     // SPEED.QTL, iterations of the star flash loop
    double mouse_delay = 0;         // MSPD.QTL, iterations of the mouse slow-down loop
    int dos_version_flag = 1;       // 2: DOS 3.3 or later ("@ECHO OFF" in L2.BAT)
    std::string free_memory;        // four characters, " 520"
    int saver_off = 0;              // QTL.14 field 3: 1 saver off
    int exit_block = 0;             // QTL.14 field 2 "Y": 1
    qt::ColourScheme colours;       // QTL.18
    std::string appointment_flags;  // ALARMS.QTL record 1
    std::string home_drive;         // QTL.0, "C:"
    int spooler_flag = 0;           // QTL.7
    qt::Preferences preferences;    // QTL.1: alarm sound, logo text, line, place
    int page_redraw_state = 0;      // 1 after a reset (page 1 is drawn), 2 after a page change
    bool timer_disarm_request = false;
    bool start_reentry = false;     // the launch path runs the pending-launch check

    // --- the start ---------------------------------------------------------
    std::string fresh_start_flag;   // QTL.14 field 1 as read at the start
    int title_mouse_function = 5;   // 5: left-button press count (first run), 3: buttons
    bool handler_installed = false; // false until the first menu initialisation

    // --- the main screen and the loop --------------------------------------
    int current_page = 1;
    long entry_count = 0;           // records of QTL.2, counted at each page draw
    int last_scan_code = 0;         // 0 redraw, 73 next page, 81 previous page
    int armed_description = 0;      // F1 1, F2 6, F3 11, F4 4, F5 5, F6 2, F7 7, F8 8, F9 10
    int description_state = 1;      // 1 labels shown, 2 a description or notice on row 8
    int pass_counter = 0;
    int pass_limit = 2800;          // 2800 AT class, 1000 PC class
    double idle_count = 0;          // screen saver's count of idle passes
    int capnum_counter = 0;         // 0-29
    int mouse_buttons = 0;          // the mouse state of the pass
    // A button that closed the utilities box (or ran its item) is still
    // down: the passes take no button until a poll finds them all up.
    bool release_awaited = false;
    int mouse_x = 0;
    int mouse_y = 0;
    bool mouse_key_flag = false;    // a function key "pressed" by resting on its box
    // 0 or the position 1-22 on the current page of a clicked name; the
    // entry is 22 * (current_page - 1) + clicked_entry.
    int clicked_entry = 0;
    bool clicked = false;           // the launch prompt takes clicked_entry without asking
    bool tour_flag = false;         // the guided tour opens the utilities menu
    bool batch_flag = false;        // qthelp starts its batch builder
    bool printing_flag = false;     // the user log print is running
    bool ascii_chart_shown = false; // F1 drew the chart during the logo entry
    std::string key;                // the key read by this pass ("" none)
    // A key read at pass 400 or 401, which skip the dispatch: the next pass
    // takes it before any key still waiting in the keyboard buffer.
    std::string held_key;
    // The last idle pass ran to its end without acting: the passes after it
    // do the same until a counter or the clock reaches a value that acts,
    // so the loop may sleep through them (menu/quiet_passes.cpp).
    bool quiet_pass = false;

    // --- the prompt line editor and the manual add -------------------------
    EditorState editor;
    ManualAddState add;

    // --- launching (menu/launch.cpp) ---------------------------------------
    LaunchState launch;

    // --- clock and alarms, timer, spooler, screen saver --------------------
    ClockState clock;
    TimerState timer;
    SpoolerState spooler;
    SaverState saver;

    int exit_code = 0;
};

// Every working value back to zero or empty (the reset of the menu
// initialisation, and the end of the program).
void reset_working_values(QtMenu& s);

}  // namespace qtmenu
