// The menu pages: ten pages of 22 numbered entries, 11 in each column; the
// names come from QTL.2, the colours from QTL.18, read afresh at each draw.
#include "menu/pages.h"

#include "menu/usable_colours.h"
#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

// The result is from 1 to 10 and wraps at both ends: 73 on page 10 gives 1, 81 on page 1 gives 10.
// A current page of 0, as a reset leaves it, becomes 1, or 10 with 81.
int chosen_page(int current, int last_scan_code) {
    if (last_scan_code == 73) return current >= 10 || current < 1 ? 1 : current + 1;
    if (last_scan_code == 81) return current <= 1 || current > 10 ? 10 : current - 1;
    return current >= 1 && current <= 10 ? current : 1;
}

// A number as PRINT writes it: leading blank, digits, trailing blank.
std::string printed_number(long n) { return qt::number_text(static_cast<double>(n)) + " "; }

void draw_numbers(qt::Machine& m, int page) {
    const long first = 22L * (page - 1);
    for (int row = 10; row <= 20; ++row) {
        const bool wide_row = page == 1 && row >= 19;
        // One-digit numbers start a column further right, so their last digit lines up with that
        // of 10 and 11.
        const int left_column = page == 1 && !wide_row ? 6 : 5;
        const int right_column = wide_row ? 33 : 34;
        m.console.print_at(row, left_column, printed_number(first + row - 9));
        m.console.print_at(row, right_column, printed_number(first + row + 2));
    }
}

}  // namespace

void draw_page(qt::Machine& m, QtMenu& s) {
    const qt::ColourScheme read = read_usable_colours(m.files);
    s.colours.background = read.background;
    s.colours.numbers = read.numbers;
    s.colours.names = read.names;
    on_background(m, s, s.colours.numbers);
    s.entry_count = qt::files::menu_count_names(m.files);

    const int page = chosen_page(s.current_page, s.last_scan_code);
    if (page < 10) {
        on_background(m, s, s.colours.names);
        // The trailing blank wipes the 0 left over from "10".
        m.console.print_at(20, 72, std::to_string(page) + " ");
    } else {
        on_background(m, s, 15);
        m.console.print_at(20, 72, "10");
    }
    on_background(m, s, s.colours.numbers);
    // Blanks columns 9 to 64, right-hand numbers included, so the numbers must be drawn
    // afterwards.
    for (int row = 10; row <= 20; ++row) m.console.print_at(row, 9, rep(' ', 56));
    draw_numbers(m, page);

    on_background(m, s, s.colours.names);
    const long first = 22L * (page - 1) + 1;
    // Names follow the numbers because a three-digit number's trailing blank lands on column 9.
    // Slots past the last entry keep a bare number.
    for (long n = first; n < first + kEntriesPerPage && n <= s.entry_count; ++n) {
        // Entry 58 on page 3 has position 13, hence row 12, column 39.
        const long position = n - first;  // 0-21
        const int row = 10 + static_cast<int>(position % 11);
        const int column = position < 11 ? 9 : 39;
        m.console.print_at(row, column, qt::fit_field(qt::files::read_menu_name(m.files, n), 25));
    }
    s.current_page = page;
    // Without this, the next draw would turn the page again.
    s.last_scan_code = 0;
}

}  // namespace qtmenu
