// The function-key descriptions armed by F1 to F9 (on the message line, the
// key's label blinking) and the guided tour that shows them in turn.
#include "menu/descriptions.h"

#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

// Indexed by function-key number; slot 0 is filler, because 0 stands for nothing armed. The values
// are the cases of armed_action, not key numbers: F2 arms 6 and F6 arms 2, so both places must
// change together.
constexpr int kArmedByKey[10] = {0, 1, 6, 11, 4, 5, 2, 7, 8, 10};

void text(qt::Machine& m, const QtMenu& s, const std::string& t) {
    on_background(m, s, s.colours.text);
    m.console.print(t);
}

void highlighted_letter(qt::Machine& m, const QtMenu& s, const std::string& letter) {
    on_background(m, s, s.colours.names);
    m.console.print(letter);
}

// The cursor is placed once and each piece prints where the last one ended, so the order of the
// calls fixes the layout.
void write_description(qt::Machine& m, QtMenu& s, int k) {
    on_background(m, s, s.colours.text);
    m.console.locate(8, 6);
    switch (k) {
    case 1: text(m, s, "On line manual - help"); break;
    case 2: text(m, s, "The Nimbrel .. utilities"); break;
    case 3:
        text(m, s, "Press (");
        highlighted_letter(m, s, "M");
        text(m, s, ") for Memo Pad");
        break;
    case 4:
        text(m, s, "Press (");
        highlighted_letter(m, s, "B");
        text(m, s, ") to create a Batch file");
        break;
    case 5:
        // Eleven characters from column 6 plus 37 blanks put "Memory" at column 54. battery_status
        // then writes at column 42, inside that gap; run earlier, its text would be overwritten by
        // the blanks.
        text(m, s, "DOS Spooler" + rep(' ', 37) + "Memory" + s.free_memory + "k");
        if (s.at_class) battery_status(m, s);
        break;
    case 6:
        text(m, s, "Set timer for timed program or timed Spooler");
        read_timer(m, s);
        break;
    case 7: text(m, s, "Format & Special Formats"); break;
    case 8: text(m, s, "The Rostavo .. phone & address book"); break;
    case 9: text(m, s, "The Zephrin .. appointment book"); break;
    default: break;
    }
}

}  // namespace

// A key outside 1 to 9 gives 0, nothing armed, and does not index the table.
int armed_value_of_key(int k) { return k >= 1 && k <= 9 ? kArmedByKey[k] : 0; }

void show_description(qt::Machine& m, QtMenu& s, int k) {
    s.pass_counter = 0;
    s.description_state = 2;
    on_background(m, s, 31);
    // The label column follows from k: 8 for F1, 56 for F9.
    m.console.print_at(6, 6 * k + 2, "F" + std::to_string(k));
    clear_message_line(m, s);
    write_description(m, s, k);
    s.armed_description = armed_value_of_key(k);
}

void guided_tour(qt::Machine& m, QtMenu& s) {
    // The names colour blinking (a names colour that already blinks stays so).
    on_background(m, s, s.colours.names % 16 + 16);
    m.console.print_at(6, 68, "Menu");
    on_background(m, s, s.colours.text);
    for (int k = 1; k <= 9; ++k) {
        redraw_function_labels(m, s);
        show_description(m, s, k);
        m.wait_seconds(2);
        // show_description arms the key it shows; the tour only displays, so each step disarms it
        // again.
        s.armed_description = 0;
    }
    redraw_function_labels(m, s);
    on_background(m, s, 31);
    m.console.print_at(6, 61, "F10");
    s.tour_flag = true;
    // The tour runs no item, so the menu always closes by itself.
    (void)utilities_menu(m, s);
    show_pointer(m);
    on_background(m, s, s.colours.names);
    // Printing F10 again in the names colour ends the blinking set before the menu opened.
    m.console.print_at(6, 61, "F10");
    on_background(m, s, s.colours.text);
    s.armed_description = 0;
}

}  // namespace qtmenu
