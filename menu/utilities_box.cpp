// The utilities menu (F10): a box of twelve service items over the right half
// of the program list, moved through with keys and the mouse, and stepped
// through by the guided tour. Also the services that have no screen of their
// own: the exit-block toggle, the jump to DOS and the backup onto A:.
#include <array>
#include <cctype>

#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "menu/utilities.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr int kFirstItem = 2, kReturnItem = 13;
constexpr int kTourSteps = 12;

// The items' texts, 20 characters each, from item 2 (row 11) to 13 (row 22).
constexpr std::array<const char*, 12> kItems = {
    " Block Exit to DOS  ", " User Log           ", " Sound - Alarms     ", " Jump to DOS        ",
    " Printer Status     ", " Screen Saver       ", " Total Blkout & Msg ", " Change Colors      ",
    " Personal Logo      ", " Backup Hard Drive  ", " Enter New Password ", " Return             ",
};

const char* item_text(int item) { return kItems[static_cast<std::size_t>(item - kFirstItem)]; }
int item_row(int item) { return item + 9; }

void draw_box(qt::Machine& m, const QtMenu& s) {
    on_background(m, s, s.colours.text);
    m.console.print_at(10, 38, "   " + chr(219) + rep(223, 20) + chr(219) + "  ");
    for (int item = kFirstItem; item <= 11; ++item)
        m.console.print_at(item_row(item), 38, "   " + chr(219) + item_text(item) + chr(219) + "  ");
    m.console.print_at(21, 41, chr(219) + item_text(12) + chr(219));
    m.console.print_at(22, 41, chr(219) + item_text(kReturnItem) + chr(219) + " ");
    m.console.print_at(23, 41, chr(219) + rep(220, 20) + chr(219));
}

void highlight(qt::Machine& m, const QtMenu& s, int item, int foreground, int background) {
    m.console.color(foreground, background);
    m.console.print_at(item_row(item), 42, item_text(item));
    on_background(m, s, s.colours.text);
}

// Up (or "H") goes to " Return ", PgUp (or "I") one item up, every other key
// one item down; both ends wrap.
int item_after_key(int item, int code) {
    if (code == qt::scan::kUp) return kReturnItem;
    if (code == qt::scan::kPgUp) return item == kFirstItem ? kReturnItem : item - 1;
    return item == kReturnItem ? kFirstItem : item + 1;
}

void close_menu(qt::Machine& m, const QtMenu& s) {
    on_background(m, s, s.colours.names);
    load_screen_image(m);
}

void preamble(qt::Machine& m, QtMenu& s) {
    redraw_function_labels(m, s);
    hide_pointer(m);
    redraw_help_box(m, s);
    save_screen_image(m);
    show_pointer(m);
    show_enter_box(m, s);
    on_background(m, s, s.colours.text);
    m.console.print_at(8, 6, "Use PgUp & PgDn   or the mouse .. L, select   R, execute");
}

// Runs the item; nullopt when the menu is closed and the F10 caller goes on.
std::optional<Next> run_item(qt::Machine& m, QtMenu& s, int item) {
    on_background(m, s, s.colours.names);
    switch (item) {
    case 2:
        toggle_exit_block(m, s);
        close_menu(m, s);
        return std::nullopt;
    case 3: user_log(m, s); return std::nullopt;
    case 4:
        toggle_alarm_sound(m, s);
        m.wait_seconds(3);
        close_menu(m, s);
        return std::nullopt;
    case 5:
        if (!jump_allowed(m, s)) {
            // The box stays on the screen until the main screen is next
            // drawn; the image it would have restored is not needed.
            discard_screen_image(m);
            return std::nullopt;
        }
        discard_screen_image(m);
        jump_to_dos(m, s);
        return Next::MenuInitReset;
    case 6: printer_status(m, s); return std::nullopt;
    case 7:
        toggle_saver(m, s);
        close_menu(m, s);
        return std::nullopt;
    case 8:
        blank_with_message(m, s);
        close_menu(m, s);
        return std::nullopt;
    case 9: return colour_dialog(m, s);
    case 10: return logo_dialog(m, s);
    case 11: backup_hard_drive(m, s); return std::nullopt;
    case 12: return set_password(m, s);
    default: close_menu(m, s); return std::nullopt;
    }
}

}  // namespace

std::optional<Next> utilities_menu(qt::Machine& m, QtMenu& s) {
    int item = kFirstItem;
    if (!s.tour_flag) preamble(m, s);
    reset_mouse(m);
    draw_box(m, s);
    highlight(m, s, kFirstItem, 0, 7);
    int tour_steps = 0;
    bool held = false;  // a button still down from the last poll
    while (true) {
        std::string key = m.inkey();
        int buttons = m.mouse.call(3).bx;
        if (s.tour_flag) {
            buttons = 1;
            if (++tour_steps == kTourSteps) {
                m.wait_seconds(3);
                buttons = 4;
            }
        } else {
            // A click acts once, however long the button is held.
            const bool pressed = buttons != 0;
            if (held) buttons = 0;
            held = pressed;
        }
        if (buttons == 1) {
            m.clock.count_loop(s.mouse_delay + 100);
            key = "F";
        } else if (buttons == 2 || key == "\r") {
            // The button that ran the item is not a click on the main
            // screen as well, however long it stays down.
            s.release_awaited = buttons == 2;
            return run_item(m, s, item);
        } else if (buttons == 4) {
            s.release_awaited = !s.tour_flag;
            s.tour_flag = false;
            close_menu(m, s);
            return std::nullopt;
        }
        if (key.empty()) {
            m.pass_until_input();
            continue;
        }
        item = item_after_key(item, static_cast<unsigned char>(key.back()));
        draw_box(m, s);
        highlight(m, s, item, 0, 15);
    }
}

Next utilities_closed(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.text);
    draw_clock_and_date(m, s);
    setup_pointer(m);
    return Next::IdlePass;
}

void discard_screen_image(qt::Machine& m) {
    if (m.files.exists("qtl.blp")) m.files.remove_file("qtl.blp");
}

void redraw_box_lower_edge(qt::Machine& m, const QtMenu& s) {
    m.console.print_at(21, 41, rep(223, 22));
    on_background(m, s, s.colours.border);
    m.console.print_at(23, 41, rep(220, 22));
}

Next toggle_exit_block(qt::Machine& m, QtMenu& s) {
    clear_message_line(m, s);
    const char* notice = nullptr;
    if (s.exit_block == 0) {
        s.exit_block = 1;
        notice = "Exit to DOS has been Blocked";
    } else if (s.exit_block == 1) {
        s.exit_block = 0;
        notice = "Exit to DOS has been Unblocked";
    } else {
        return Next::LoopHead;
    }
    qt::MenuFlags flags = qt::files::read_menu_flags(m.files);
    flags.exit_block = s.exit_block == 1 ? "Y" : "N";
    qt::files::write_menu_flags(m.files, flags);
    s.pass_counter = 0;
    m.console.print_at(8, 6, notice);
    m.wait_seconds(3);
    return Next::LoopHead;
}

void jump_to_dos(qt::Machine& m, QtMenu& s) {
    m.console.color(15, 1);
    m.console.cls();
    m.console.color(4, 0);
    for (int row = 1; row <= 8; ++row) m.console.print_at(row, 1, rep(' ', 80));
    m.console.print_at(6, 23, "Type ");
    m.console.color(15, 0);
    m.console.print("EXIT");
    m.console.color(4, 0);
    m.console.print(" to return to the Quintrel");
    m.console.color(15, 0);
    m.console.print_at(8, 1, rep(205, 80));
    m.console.color(15, 1);
    m.console.locate(9, 1, 1);
    m.run_command("");
    // Back to \QUINTREL on the home drive that the menu read from QTL.0
    // (the current directory is now wherever the user left it, so no file
    // of the menu is opened before it). A home drive that is not a drive
    // letter is not run: an empty line would give another prompt.
    const std::string& home = s.home_drive;
    const char letter = home.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(home[0])));
    if (home.size() == 2 && home[1] == ':' && letter >= 'C' && letter <= 'H') m.run_command(home);
    m.run_command("CD\\QUINTREL");
}

void backup_hard_drive(qt::Machine& m, QtMenu& s) {
    clear_prompt_line(m, s);
    on_background(m, s, s.colours.names);
    redraw_box_lower_edge(m, s);
    on_background(m, s, s.colours.names);
    m.console.print_at(22, 6, "Perform <Backup> to A: Drive? (y\\N)");
    const std::string answer = wait_key(m);
    if (answer != "Y" && answer != "y") {
        load_screen_image(m);
        return;
    }
    clear_prompt_line(m, s);
    on_background(m, s, s.colours.names);
    m.console.print_at(22, 6, "Please select drive (C,D,E,F,G,H,)  Esc=Abort");
    char drive = 0;
    while (drive == 0) {
        const std::string key = wait_key(m);
        if (key == "\x1b") {
            load_screen_image(m);
            return;
        }
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        if (key.size() == 1 && c >= 'C' && c <= 'H') drive = c;
    }
    clear_prompt_line(m, s);
    on_background(m, s, s.colours.names);
    m.console.print_at(22, 6, "Backup all, or just files changed. <A>ll <C>hanged");
    const std::string mode = wait_key(m);
    const bool all = mode == "A" || mode == "a";
    m.console.cls();
    const int errorlevel = m.run_command(std::string("BACKUP ") + drive + ":\\ A:/S/" + (all ? "A" : "M"));
    // A backup that failed leaves its message on the screen until a key.
    if (errorlevel != 0) wait_key(m);
    load_screen_image(m);
}

}  // namespace qtmenu
