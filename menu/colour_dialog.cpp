// The colour scheme dialog (" Change Colors "): the eight entries of QTL.18
// stepped through with A, changed with the arrows (the backdrop step changes
// its character and its colour), saved with S or set back to the defaults
// with D. The screen shows the new colours after the menu is drawn again.
#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/utilities.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr int kBackdropStep = 6;  // entries 6 and 7 together

struct ColourDialog {
    int entry = 1;
    // The backdrop sample shows dark grey until its colour is changed here.
    bool backdrop_colour_changed = false;
};

int wrapped(int value, int lowest, int highest) {
    if (value > highest) return lowest;
    if (value < lowest) return highest;
    return value;
}

void show_entry(qt::Machine& m, const QtMenu& s, const ColourDialog& d) {
    const qt::ColourScheme& c = s.colours;
    auto label = [&](int colour, const std::string& text) {
        on_background(m, s, colour);
        m.console.print_at(18, 42, text);
    };
    switch (d.entry) {
    case 1:
        m.console.color(7, c.background);
        m.console.print_at(18, 42, " Background         ");
        break;
    case 2: label(c.text, " Text               "); break;
    case 3: label(c.numbers, " Numbers & Boxes    "); break;
    case 4: label(c.names, " Program Names      "); break;
    case 5: label(c.general, " General Text       "); break;
    case kBackdropStep:
        on_background(m, s, c.names);
        m.console.print_at(5, 66, "   Use   ");
        m.console.print_at(6, 66, " " + chr(24) + "  &  " + chr(25) + " ");
        m.console.print_at(7, 66, "To Change");
        m.console.print_at(8, 66, "  Colors ");
        m.console.color(d.backdrop_colour_changed ? c.backdrop : 8, 7);
        m.console.print_at(18, 42, rep(c.backdrop_char, 20));
        on_background(m, s, c.text);
        m.console.print_at(22, 54, qt::number_text(c.backdrop_char));
        break;
    default: label(c.border, " Borders " + chr(219) + rep(223, 8) + chr(219) + " "); break;
    }
}

int next_entry(int entry) {
    if (entry == kBackdropStep) return 8;
    return entry == 8 ? 1 : entry + 1;
}

// Left adds 1 and Right takes 1 away; on the backdrop step they change the
// character and Up and Down the colour. False for any other key.
bool change_entry(QtMenu& s, ColourDialog& d, int code) {
    qt::ColourScheme& c = s.colours;
    const int step = code == qt::scan::kLeft || code == qt::scan::kUp ? 1 : -1;
    if (d.entry == kBackdropStep) {
        if (code == qt::scan::kLeft || code == qt::scan::kRight) {
            c.backdrop_char = wrapped(c.backdrop_char + step, 35, 254);
            return true;
        }
        if (code == qt::scan::kUp || code == qt::scan::kDown) {
            c.backdrop = wrapped(c.backdrop + step, 0, 31);
            d.backdrop_colour_changed = true;
            return true;
        }
        return false;
    }
    if (code != qt::scan::kLeft && code != qt::scan::kRight) return false;
    int* entries[] = {nullptr, &c.background, &c.text, &c.numbers, &c.names, &c.general, nullptr, nullptr, &c.border};
    int& value = *entries[d.entry];
    value = wrapped(value + step, 0, d.entry == 1 ? 15 : 31);
    return true;
}

// QTL.18 record 1: the background without its leading blank, so that 10 to
// 15 fit its two characters; the others as number texts.
void save_scheme(qt::Machine& m, const qt::ColourScheme& c) {
    qt::RecordFile file(m.files, "QTL.18", qt::RecordLayout{2, 4, 4, 4, 4, 4, 4, 4});
    qt::Record record = file.read(1);
    const auto values = c.as_array();
    for (std::size_t i = 0; i < values.size(); ++i) record[i] = qt::number_text(values[i]);
    record[0] = qt::trim_blanks(record[0]);
    file.write(1, record);
}

}  // namespace

Next colour_dialog(qt::Machine& m, QtMenu& s) {
    ColourDialog d;
    m.console.color(15, s.colours.background);
    m.console.print_at(18, 42, " Background         ");
    m.console.print_at(8, 6, "Use " + chr(27) + " " + chr(26) + " to change colors    <A>ccept  <D>efault  <S>ave  ");
    while (true) {
        const std::string key = wait_key(m);
        if (key == "A" || key == "a") {
            d.entry = next_entry(d.entry);
            show_entry(m, s, d);
        } else if (key == "S" || key == "s") {
            save_scheme(m, s.colours);
            discard_screen_image(m);
            return Next::MenuInitReset;
        } else if (key == "D" || key == "d") {
            if (m.files.exists("QTL.18")) m.files.remove_file("QTL.18");
            discard_screen_image(m);
            return Next::MenuInitReset;
        } else if (change_entry(s, d, static_cast<unsigned char>(key.back()))) {
            show_entry(m, s, d);
        }
    }
}

}  // namespace qtmenu
