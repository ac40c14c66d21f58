// The personal logo dialog (" Personal Logo "): a text of up to 45
// characters (codes up to 238, with an ASCII chart on F1; K keeps the logo
// shown), then its line and its place on the top three lines. QTL.1 keeps
// the logo beside the alarm sound flag, which the dialog leaves alone.
#include <cctype>

#include "menu/main_screen.h"
#include "menu/prompt_editor.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "menu/utilities.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr int kLogoLength = 45;

// Waits for one of the letters (either case); returns it in capitals.
char wait_letter(qt::Machine& m, const std::string& letters) {
    while (true) {
        const std::string key = wait_key(m);
        if (key.size() != 1) continue;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        if (letters.find(c) != std::string::npos) return c;
    }
}

void clear_chart_notice(qt::Machine& m) { m.console.print_at(8, 40, rep(' ', 25)); }

// The logo's line: C centre, T top, B bottom (a box over rows 2 to 4).
std::string ask_line(qt::Machine& m, const QtMenu& s) {
    m.console.cursor(false);
    m.console.print_at(22, 6, " On top three lines, locate on <C>enter  <T>op or <B>ottom line.     ");
    clear_chart_notice(m);
    clear_enter_box(m, s);
    switch (wait_letter(m, "CTB")) {
    case 'C': return "2";
    case 'T': return "1";
    default: return "3";
    }
}

// The logo's place: M middle, L left, R right, and on the bottom line F full
// width.
std::string ask_place(qt::Machine& m, bool bottom_line) {
    if (bottom_line)
        m.console.print_at(22, 6, " Now place on the <L>eft  <R>ight  <M>iddle or <F>ull screen     ");
    else
        m.console.print_at(22, 6, " Now place on the <L>eft  <R>ight or <M>iddle of the screen      ");
    switch (wait_letter(m, bottom_line ? "MLRF" : "MLR")) {
    case 'M': return "1";
    case 'L': return "2";
    case 'R': return "3";
    default: return "4";
    }
}

}  // namespace

Next logo_dialog(qt::Machine& m, QtMenu& s) {
    clear_message_line(m, s);
    clear_enter_box(m, s);
    on_background(m, s, s.colours.names);
    m.console.print_at(5, 67, "Type <K>");
    m.console.print_at(6, 67, "to keep.");
    m.console.print_at(8, 6, "You can use ASCII charaters.   F1=ASCII Chart   <K>=Keep   Esc=Escape");
    on_background(m, s, s.colours.text);
    redraw_box_lower_edge(m, s);
    on_background(m, s, s.colours.text);
    s.ascii_chart_shown = false;
    clear_prompt_line(m, s);
    m.console.print_at(22, 6, "Enter Name:  (" + rep(' ', kLogoLength) + ")");
    return start_editor(s, 20, context::kLogoText, kLogoLength);
}

Next logo_placement(qt::Machine& m, QtMenu& s) {
    qt::Preferences prefs = qt::files::read_preferences(m.files);
    const std::string& typed = s.editor.entry_text;
    if (typed.empty()) {
        prefs.logo_line = "0";
    } else {
        if (typed == "K" || typed == "k") {
            const std::string line = qt::rtrim(prefs.logo_line);
            if (line != "1" && line != "2" && line != "3") prefs.logo_text.clear();
        } else {
            prefs.logo_text = typed;
        }
        qt::files::write_preferences(m.files, prefs);
        on_background(m, s, s.colours.names);
        if (s.ascii_chart_shown)
            clear_chart_notice(m);
        else
            clear_message_line(m, s);
        clear_enter_box(m, s);
        on_background(m, s, s.colours.names);
        prefs.logo_line = ask_line(m, s);
        qt::files::write_preferences(m.files, prefs);
        prefs.logo_place = ask_place(m, prefs.logo_line == "3");
    }
    qt::files::write_preferences(m.files, prefs);
    discard_screen_image(m);
    return Next::MenuInitReset;
}

Next logo_entry_escaped(qt::Machine& m, QtMenu& s) { return utilities_closed(m, s); }

void ascii_chart(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.text);
    s.ascii_chart_shown = true;
    m.console.print_at(8, 39, "   Use (Alt) key & numeric key pad. ");
    m.console.print_at(6, 6, chr(219) + rep(223, 31) + chr(219));
    m.console.print_at(7, 6, chr(219) + "   " + chr(174) + "-" + rep(196, 3) + chr(189) + " ASCII Chart " + chr(211) +
                                 rep(196, 3) + "-" + chr(175) + "   " + chr(219));
    int code = 174;
    for (int row = 8; row <= 20; ++row) {
        std::string line = chr(219) + " ";
        for (int k = 0; k < 5; ++k, ++code) line += std::to_string(code) + " " + chr(code) + " ";
        m.console.print_at(row, 6, line + chr(219));
    }
    m.console.print_at(21, 6, rep(223, 33));
}

}  // namespace qtmenu
