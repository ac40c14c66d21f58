// The disk format menu: the drive question over the menu screen, the
// warning, the special formats A to G, and FORMAT run through the command
// processor in the left part of the screen. Every way out runs QTMENU.EXE
// again in qttools' place.
#include <cctype>

#include "tools/qttools_flow.h"

namespace qttools {

namespace {

// Each loop compares the buttons for equality with one of these bits, so two held together, such
// as left and right giving 3, match no choice and the loop polls again without a beep.
constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

struct SpecialFormat {
    const char* menu_text;
    // Appended straight after the drive letter with no space between, so the slash must be part of
    // the text.
    const char* format_switch;
};

// The position is the choice: entry 0 is letter A and option 1, entry 6 is letter G and option 7.
// A new entry also needs the limit in format_command_line, the loop and box rows of
// special_formats_panel and the letter range in special_formats changed.
constexpr SpecialFormat kSpecialFormats[] = {
    {"Format with system", "/S"},
    {"Format one side", "/1"},
    {"Format only eight sectors", "/8"},
    {"Format & write label", "/V"},
    {"Format and save space for Sys.", "/B"},
    {"Format 360k disk on 1.2k drive", "/4"},
    {"360k disk on 1.2k drive \\ Sys.", "/4/S"},
};

// Only 2 means B:; every other value falls back to A:.
const char* drive_text(int drive) { return drive == 2 ? "B:" : "A:"; }

// The key (or none) and the buttons held at one poll.
struct Poll {
    // Empty when no key is waiting. The loops test for that before they beep, so an idle pass
    // stays silent.
    std::string key;
    int buttons = 0;
};

// Waits for input (one pass while a button is held), then polls the
// keyboard and the mouse.
Poll next_poll(qt::Machine& m) {
    m.pass_until_input();
    return Poll{m.inkey(), buttons_held(m)};
}

// Gives up: the cursor hidden at a place, then the menu exit.
Next leave_at(qt::Machine& m, int row, int column) {
    m.console.locate(row, column, 0);
    return Next::MenuExit;
}

// Prints in the colour already set, so callers choose it with on_background first. The panels use
// it for the shadow below and to the right of a box.
void light_shade(qt::Machine& m, int row, int column, int count) { m.console.print_at(row, column, rep(176, count)); }

// Needs format_drive set by format_start, since the question names the drive. The panel fills
// columns 24 to 55; its shadow is row 9 from column 26 and column 56 from row 5, meeting at row 9,
// column 56.
void warning_panel(qt::Machine& m, const QtTools& s) {
    const Colours& c = s.colours;
    m.console.color(c.names, c.text);
    m.console.print_at(1, 34, " Formatting ");
    m.console.print_at(4, 24, std::string("    Ready to FORMAT ") + drive_text(s.format_drive) + " Drive?   ");
    m.console.print_at(5, 24, "    " + rep(250, 24) + "    ");
    m.console.print_at(6, 24, " If you choose to format a disk ");
    m.console.print_at(7, 24, " remember.. this will erase all ");
    m.console.print_at(8, 24, " files on the disk permanently. ");
    on_background(m, s, c.text);
    light_shade(m, 9, 26, 31);
    for (int row = 5; row <= 9; ++row) light_shade(m, row, 56, 1);
}

// A box of full-block ends with half-block edges, from column `left` to
// `right` on rows top to top + 2.
void half_block_box(qt::Machine& m, int top, int left, int right) {
    // The columns between the two ends: 19 to 60 leaves 40, and with both ends the edge is 42
    // wide.
    const int inside = right - left - 1;
    m.console.print_at(top, left, chr(219) + rep(223, inside) + chr(219));
    // The middle row gets only its ends, so what lies between them is left for the caller's text.
    m.console.print_at(top + 1, left, chr(219));
    m.console.print_at(top + 1, right, chr(219));
    m.console.print_at(top + 2, left, chr(219) + rep(220, inside) + chr(219));
}

void warning_boxes(qt::Machine& m, const QtTools& s) {
    const Colours& c = s.colours;
    on_background(m, s, c.border);
    half_block_box(m, 12, 19, 60);
    text_at(m, s, 13, 24, c.names, "  Continue, Yes or No ( Y - N ) ");
    on_background(m, s, c.text);
    light_shade(m, 15, 21, 41);
    light_shade(m, 13, 61, 1);
    light_shade(m, 14, 61, 1);
    on_background(m, s, c.border);
    half_block_box(m, 19, 25, 54);
    text_at(m, s, 20, 26, c.names, "    F1 = Special Formats    ");
    on_background(m, s, c.text);
    light_shade(m, 22, 27, 29);
    light_shade(m, 20, 55, 1);
    light_shade(m, 21, 55, 1);
}

void special_formats_panel(qt::Machine& m, const QtTools& s) {
    const Colours& c = s.colours;
    on_background(m, s, c.text);
    m.console.cls();
    for (int row = 9; row <= 16; ++row) m.console.print_at(row, 43, std::string(35, ' '));
    for (int row = 10; row <= 16; ++row) {
        m.console.print_at(row, 42, chr(219));
        m.console.print_at(row, 78, chr(219));
    }
    m.console.print_at(9, 42, chr(219) + rep(223, 25) + "ESC=Abort" + chr(223) + chr(219));
    m.console.print_at(17, 42, chr(219) + rep(220, 12) + "Choose Letter" + rep(220, 10) + chr(219));
    light_shade(m, 18, 44, 35);
    for (int row = 10; row <= 18; ++row) light_shade(m, row, 79, 1);
    // Letter k goes on row 10 + k, so G lands on row 16, the last row inside the box.
    // special_formats relies on the same rows when it redraws the chosen letter.
    for (int k = 0; k < 7; ++k) {
        const std::string letter(1, static_cast<char>('A' + k));
        text_at(m, s, 10 + k, 44, c.names, letter + ". ");
        on_background(m, s, c.text);
        m.console.print(kSpecialFormats[k].menu_text);
    }
}

// The frame of FORMAT's part of the screen, columns 1 to 37.
void format_frame(qt::Machine& m) {
    m.console.print_at(3, 1, rep(223, 36) + chr(219));
    for (int row = 3; row <= 25; ++row) m.console.print_at(row, 37, chr(219));
    m.console.print_at(24, 67, rep(196, 14));
    m.console.print_at(25, 67, "Ctrl-C = Abort");
}

// Runs a command that writes in FORMAT's part of the screen, rows 4 to 25
// of columns 1 to 36: its long lines wrap there and it scrolls only there,
// the frame and the special formats menu beside it left whole.
int run_in_pane(qt::Machine& m, std::string_view line) {
    auto& window = m.command.console.window;
    struct Restore {
        qt::CommandState::Console::Window& window;
        qt::CommandState::Console::Window saved;
        ~Restore() { window = saved; }
    } restore{window, window};
    window = {4, 1, 25, 36};
    return m.run_command(line);
}

}  // namespace

// Options count from 1 because 0 stands for a plain FORMAT, as does anything outside 1 to 7. Drive
// 2 with option 7 gives "FORMAT B:/4/S".
std::string format_command_line(int drive, int option) {
    std::string line = std::string("FORMAT ") + drive_text(drive);
    if (option >= 1 && option <= 7) line += kSpecialFormats[option - 1].format_switch;
    return line;
}

Next format_start(qt::Machine& m, QtTools& s) {
    buttons_held(m);
    const Colours& c = s.colours;
    on_background(m, s, c.text);
    m.clock.count_loop(32700);
    m.tone(145, 3);
    text_at(m, s, 22, 6, c.text, "Which drive to format disk on ( ");
    on_background(m, s, c.names);
    m.console.print("A,B, Drive ");
    on_background(m, s, c.text);
    m.console.print(")");
    while (true) {
        const Poll p = next_poll(m);
        if (p.buttons == kMiddle || p.key == "\x1b") return leave_at(m, 23, 7);
        if (p.buttons == kLeft || p.key == "A" || p.key == "a") {
            // The number is kept in the shared state because format_warning shows it and
            // format_disk builds the command from it.
            s.format_drive = 1;
            return Next::FormatWarning;
        }
        if (p.buttons == kRight || p.key == "B" || p.key == "b") {
            s.format_drive = 2;
            return Next::FormatWarning;
        }
        if (!p.key.empty()) m.beep();
    }
}

Next format_warning(qt::Machine& m, QtTools& s) {
    m.console.cls();
    warning_panel(m, s);
    warning_boxes(m, s);
    while (true) {
        const Poll p = next_poll(m);
        // Of the buttons only the middle one counts here, and it gives up. The left or right
        // button that chose the drive cannot also confirm the erasing.
        if (p.buttons == kMiddle || p.key == "N" || p.key == "n" || p.key == "\x1b") return leave_at(m, 20, 25);
        if (is_yes(p.key)) {
            // Clears any earlier special choice; format_disk also takes 0 as the sign to clear the
            // whole screen.
            s.format_option = 0;
            return Next::Format;
        }
        if (!p.key.empty() && last_code(p.key) == 59) return Next::SpecialFormats;
        if (!p.key.empty()) m.beep();
    }
}

Next special_formats(qt::Machine& m, QtTools& s) {
    special_formats_panel(m, s);
    // Keeps the low four bits of the colour and adds 16, the blinking range: 14 becomes 30, and a
    // colour that already blinks, such as 30, stays 30.
    const int blinking_names = (s.colours.names & 15) + 16;
    while (true) {
        const Poll p = next_poll(m);
        if (p.buttons == kMiddle || p.key == "\x1b") return leave_at(m, 17, 42);
        // Extended keys arrive as two characters, so this test keeps their codes from being taken
        // for letters.
        if (p.key.size() == 1) {
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which codes above 127 can be in a plain char.
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p.key[0])));
            if (letter >= 'A' && letter <= 'G') {
                // C gives option 3, the "/8" entry, and its letter is redrawn on row 9 + 3 = 12,
                // where the panel put it.
                s.format_option = letter - 'A' + 1;
                text_at(m, s, 9 + s.format_option, 44, blinking_names, std::string(1, letter));
                return Next::Format;
            }
        }
        if (!p.key.empty()) m.beep();
    }
}

Next format_disk(qt::Machine& m, QtTools& s) {
    on_background(m, s, s.colours.text);
    if (s.format_option == 0) {
        m.console.cls();
        m.console.print_at(2, 1, std::string(35, ' '));
        for (int row = 3; row <= 25; ++row) m.console.print_at(row, 1, std::string(37, ' '));
    } else {
        for (int row = 3; row <= 24; ++row) m.console.print_at(row, 1, std::string(37, ' '));
    }
    format_frame(m);
    m.console.locate(4, 1);
    // FORMAT's refusal (a drive not mapped or not removable) or failure
    // stays on the screen until a key, as a failed backup does.
    if (run_in_pane(m, format_command_line(s.format_drive, s.format_option)) != 0) wait_key(m);
    return Next::MenuExit;
}

}  // namespace qttools
