// The main screen of qtmenu: backdrop, panel and rules, the personal logo,
// function-key boxes and labels, help box, clock frame, page arrows, message
// and prompt lines, the enter box and the qtl.blp screen image.
#include "menu/main_screen.h"

#include <fstream>
#include <iterator>

#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"
#include "platform/devices/system_file.h"

namespace qtmenu {

namespace {

// user_log_print_interrupted tests for this file by its own copy of the name, so the two must stay
// the same.
constexpr const char* kScreenImage = "qtl.blp";

// The colour stays set after the call, so a plain print that follows goes on in it, right behind
// the text.
void print_in(qt::Machine& m, const QtMenu& s, int foreground, int row, int column, const std::string& text) {
    on_background(m, s, foreground);
    m.console.print_at(row, column, text);
}

// Covers all 25 rows of 80 columns, so whatever was on the screen is gone; it has to be drawn
// before everything else.
void draw_backdrop(qt::Machine& m, const QtMenu& s) {
    m.console.color(s.colours.backdrop, 7, 0);
    for (int row = 1; row <= 25; ++row) m.console.print_at(row, 1, rep(s.colours.backdrop_char, 80));
}

void draw_panel(qt::Machine& m, const QtMenu& s) {
    const int border = s.colours.border;
    on_background(m, s, border);
    // Blanks columns 4 to 75; column 76 is covered by the right edge drawn below.
    for (int row = 4; row <= 23; ++row) m.console.print_at(row, 4, rep(' ', 72));
    m.console.print_at(4, 4, rep(223, 72));
    // Starts at row 4 again, after the top edge, so that the full block replaces the half block in
    // the left corner.
    for (int row = 4; row <= 23; ++row) {
        m.console.print_at(row, 4, chr(219));
        m.console.print_at(row, 76, chr(219));
    }
    // The shadow, right and below.
    m.console.color(border, 0);
    for (int row = 5; row <= 24; ++row) m.console.print_at(row, 77, " ");
    // Columns 7 to 77: the last cell meets the foot of the shadow in column 77.
    m.console.print_at(24, 7, rep(' ', 71));
    on_background(m, s, border);
    for (int row = 10; row <= 21; ++row) m.console.print_at(row, 65, chr(179));
    m.console.print_at(23, 5, rep(220, 71));
    m.console.print_at(9, 5, rep(205, 71));
    // The junction characters here and at row 9 overwrite cells of the divider and the rule, so
    // they come after both lines.
    m.console.print_at(19, 65, chr(198) + rep(205, 10));
    m.console.print_at(9, 65, chr(209));
}

void draw_exit_box(qt::Machine& m, const QtMenu& s) {
    print_in(m, s, s.colours.numbers, 22, 67, chr(219) + chr(176));
    print_in(m, s, s.colours.names, 22, 69, "Esc");
    print_in(m, s, s.colours.numbers, 22, 72, chr(176) + chr(219));
}

// Each box is 5 wide with one column between: key 1 takes columns 6 to 10, key 10 columns 60 to
// 64. The middle row blanks the inside, so the labels must be printed after the boxes.
void draw_function_key_boxes(qt::Machine& m, const QtMenu& s) {
    on_background(m, s, s.colours.numbers);
    for (int k = 1; k <= 10; ++k) {
        m.console.print_at(5, 6 * k, chr(201) + rep(205, 3) + chr(187));
        m.console.print_at(6, 6 * k, chr(186) + rep(' ', 3) + chr(186));
        m.console.print_at(7, 6 * k, chr(211) + rep(205, 3) + chr(189));
    }
}

void draw_footer_rule(qt::Machine& m, const QtMenu& s) {
    on_background(m, s, s.colours.border);
    // Runs over the lowest cell of the divider at column 65, which the next line then turns into a
    // junction; needs draw_panel first.
    m.console.print_at(21, 5, rep(205, 71));
    m.console.print_at(21, 65, chr(207));
}

// Logo line 3: the box frame around the text, from row 2 to row 4.
void draw_logo_frame_top(qt::Machine& m, const QtMenu& s, int start, int width) {
    // Draws only the top edge, width + 2 cells with the corners; draw_logo adds the sides on row 3
    // and opens row 4.
    print_in(m, s, s.colours.border, 2, start, chr(219) + rep(223, width) + chr(219));
}

}  // namespace

void on_background(qt::Machine& m, const QtMenu& s, int foreground) {
    m.console.color(foreground, s.colours.background);
}

void draw_main_screen(qt::Machine& m, QtMenu& s) {
    draw_backdrop(m, s);
    draw_panel(m, s);
    draw_logo(m, s);
    draw_exit_box(m, s);
    redraw_help_box(m, s);
    print_in(m, s, s.colours.text, 20, 66, " Page ");
    draw_function_key_boxes(m, s);
    redraw_function_labels(m, s);
    draw_footer_rule(m, s);
    on_background(m, s, s.colours.text);
    draw_clock_and_date(m, s);
}

void draw_logo(qt::Machine& m, QtMenu& s) {
    const std::string text = qt::rtrim(s.preferences.logo_text);
    const int length = static_cast<int>(text.size());
    const int width = length + 2;
    const int line = static_cast<int>(qt::numeric_int(s.preferences.logo_line));
    const int place = static_cast<int>(qt::numeric_int(s.preferences.logo_place));
    // Any other line, such as the "0" stored for an empty logo, shows no logo, but the clock frame
    // and arrows below are still drawn.
    if (line >= 1 && line <= 3) {
        // The logo takes length + 4 cells. With 10 characters it starts at column 4 on the left,
        // at 63 on the right (ending on the panel edge, 76), and at 41 - 16 / 2 = 33 in the
        // middle. Full width uses the middle start for its text.
        const int start = place == 2 ? 4 : place == 3 ? 73 - length : 41 - (length + 6) / 2;
        // Text in the background's own colour could not be read, so bright white stands in for it.
        const int general = s.colours.background == s.colours.general ? 15 : s.colours.general;
        const int numbers = s.colours.numbers;
        const int border = s.colours.border;
        if (place != 4) {
            if (line == 3) draw_logo_frame_top(m, s, start, width);
            print_in(m, s, numbers, line, start, chr(176) + " ");
            print_in(m, s, general, line, start + 2, text);
            print_in(m, s, numbers, line, start + 2 + length, " " + chr(176));
            if (line == 3) {
                print_in(m, s, border, 3, start, chr(219) + " ");
                print_in(m, s, general, 3, start + 2, text);
                print_in(m, s, border, 3, start + 2 + length, " " + chr(219));
                m.console.color(border, 0);
                // No position is given: the cursor stands just behind the right side, and this
                // blank on black is the box's shadow.
                m.console.print(" ");
            }
        } else if (line == 3) {
            print_in(m, s, border, 2, 4, chr(219) + rep(223, 71) + chr(219));
            print_in(m, s, border, 3, 4, chr(219) + rep(' ', 71));
            print_in(m, s, general, 3, start + 2, text);
            print_in(m, s, border, 3, 76, chr(219));
            m.console.color(border, 0);
            m.console.print(" ");
            print_in(m, s, border, 4, 5, rep(' ', 71));
        }
        if (line == 3) {
            on_background(m, s, border);
            // Wipes the panel's top edge between the box sides, so the logo box opens into the
            // panel. A logo of 10 characters in the middle clears columns 34 to 45.
            m.console.print_at(4, start + 1, rep(' ', width));
            // At these places the box ends at column 76 like the panel, whose shadow only begins
            // at row 5; this cell closes the gap.
            if (place == 3 || place == 4) {
                m.console.color(border, 0);
                m.console.print_at(4, 77, " ");
            }
        }
    }
    draw_clock_frame(m, s);
    draw_up_arrow(m, s);
    draw_down_arrow(m, s);
}

// Blanks the seven cells inside as well, so a caller has to draw the time again afterwards, as
// loop_start and draw_main_screen do.
void draw_clock_frame(qt::Machine& m, const QtMenu& s) {
    on_background(m, s, s.colours.numbers);
    m.console.print_at(10, 66, chr(214) + rep(205, 7) + chr(187));
    m.console.print_at(11, 66, chr(186) + rep(' ', 7) + chr(186));
    m.console.print_at(12, 66, chr(211) + rep(205, 7) + chr(189));
}

// The arrows: a body of 176s and 223s or 220s in numbers colour and the
// arrow character in names colour; highlighted the two colours swap.
void draw_up_arrow(qt::Machine& m, const QtMenu& s, bool highlighted) {
    const int body = highlighted ? s.colours.names : s.colours.numbers;
    const int arrow = highlighted ? s.colours.numbers : s.colours.names;
    print_in(m, s, body, 13, 67, rep(176, 3));
    print_in(m, s, body, 14, 66, " " + chr(176));
    print_in(m, s, arrow, 14, 68, chr(187));
    print_in(m, s, body, 14, 69, chr(176) + " ");
    print_in(m, s, s.colours.general, 14, 71, "PgUp");
    print_in(m, s, body, 15, 66, " " + rep(223, 3) + rep(' ', 5));
}

void draw_down_arrow(qt::Machine& m, const QtMenu& s, bool highlighted) {
    const int body = highlighted ? s.colours.names : s.colours.numbers;
    const int arrow = highlighted ? s.colours.numbers : s.colours.names;
    // Same cells in both colour states, so a plain call after a highlighted one restores the arrow
    // without clearing.
    print_in(m, s, body, 16, 66, " " + rep(220, 3) + rep(' ', 6));
    print_in(m, s, body, 17, 66, " " + chr(176));
    print_in(m, s, arrow, 17, 68, chr(188));
    print_in(m, s, body, 17, 69, chr(176) + " ");
    print_in(m, s, s.colours.general, 17, 71, "PgDn");
    print_in(m, s, body, 18, 67, rep(176, 3));
}

// Fills columns 65 to 74 of rows 5 to 8 completely and so also replaces the "Press ENTER" box,
// which shares that place.
void redraw_help_box(qt::Machine& m, const QtMenu& s) {
    const int numbers = s.colours.numbers;
    print_in(m, s, numbers, 5, 65, " " + rep(176, 8) + chr(220));
    print_in(m, s, numbers, 6, 65, " " + chr(176) + " ");
    print_in(m, s, s.colours.general, 6, 68, "H");
    print_in(m, s, s.colours.names, 6, 69, "elp");
    print_in(m, s, numbers, 6, 72, " " + chr(176) + chr(219));
    print_in(m, s, numbers, 7, 65, " " + rep(176, 8) + chr(219));
    print_in(m, s, numbers, 8, 65, rep(' ', 3) + rep(223, 7));
}

// More than a repaint: it also wipes the message line and disarms the description, so Enter no
// longer has one to act on. idle_pass calls it when the pass counter reaches its limit, which is
// how a description times out.
void redraw_function_labels(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.names);
    for (int k = 1; k <= 9; ++k) m.console.print_at(6, 6 * k + 2, "F" + std::to_string(k));
    // Three characters fill the whole inside of the box, so this label starts one column further
    // left than the loop would put it.
    m.console.print_at(6, 61, "F10");
    clear_message_line(m, s);
    s.armed_description = 0;
    s.description_state = 1;
}

void clear_message_line(qt::Machine& m, const QtMenu& s) {
    print_in(m, s, s.colours.text, 8, 6, rep(' ', 60));
}

// Columns 5 to 65: the panel's left edge and the Esc box from column 67 on stay untouched.
void clear_prompt_line(qt::Machine& m, const QtMenu& s) {
    print_in(m, s, s.colours.text, 22, 5, rep(' ', 61));
}

// Each text is padded to 9 characters to cover the help box beneath; only column 65, blank or
// shaded there, is left as it was.
void show_enter_box(qt::Machine& m, const QtMenu& s) {
    print_in(m, s, s.colours.names, 5, 66, " Press   ");
    print_in(m, s, s.colours.names, 6, 66, " ENTER   ");
    print_in(m, s, s.colours.names, 7, 66, " To      ");
    print_in(m, s, s.colours.names, 8, 66, " Execute ");
}

// Leaves the place empty; the help box returns only with redraw_help_box.
void clear_enter_box(qt::Machine& m, const QtMenu& s) {
    on_background(m, s, s.colours.names);
    for (int row = 5; row <= 8; ++row) m.console.print_at(row, 66, rep(' ', 9));
}

void draw_add_or_launch_hint(qt::Machine& m, const QtMenu& s) {
    clear_prompt_line(m, s);
    print_in(m, s, s.colours.names, 22, 31, "A");
    print_in(m, s, s.colours.numbers, 22, 32, "dd or ");
    print_in(m, s, s.colours.names, 22, 38, "L");
    print_in(m, s, s.colours.numbers, 22, 39, "aunch Program");
}

void save_screen_image(qt::Machine& m) {
    const std::string path = m.files.open_or_create(kScreenImage);
    const std::vector<std::uint8_t> bytes = m.console.save_image();
    // Truncating drops an older image, and binary mode keeps the bytes unchanged on systems that
    // translate line ends.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) qt::raise_error(qt::err::kDiskFull, "qtl.blp");
}

// Each saved image serves one load, because the file is removed at the end; another load needs a
// new save.
void load_screen_image(qt::Machine& m) {
    const std::string path = m.files.existing_file(kScreenImage);
    std::string read;
    if (const int failure = qt::read_system_file(path, read)) qt::raise_system_file_error(path, failure);
    m.console.load_image(std::vector<std::uint8_t>(read.begin(), read.end()));
    // Removed only once the image is back on the screen, so a failed read leaves the file in
    // place.
    m.files.remove_file(kScreenImage);
}

}  // namespace qtmenu
