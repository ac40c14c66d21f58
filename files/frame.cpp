// The frame that every qtfiles screen is drawn in (backdrop, window,
// shadow, the stats panel and the command letter line), the instructions
// box, and the small screen helpers the screens share.
#include "files/qtfiles_flow.h"

namespace qtfiles {

void colour(qt::Machine& m, int foreground, int background) { m.console.color(foreground, background); }

// The colours stay set and the cursor is left behind the text. Callers rely on this: the rename
// and delete questions go on with a plain print after it.
void put(qt::Machine& m, int row, int column, std::string_view text, int foreground, int background) {
    m.console.color(foreground, background);
    m.console.print_at(row, column, text);
}

// A negative count gives an empty string; converted to size_t unchecked, it would become a huge
// length. Codes above 127 are narrowed to a single char for the box-drawing characters.
std::string repeat_char(int code, int count) {
    return std::string(static_cast<std::size_t>(count < 0 ? 0 : count), static_cast<char>(code));
}

// Both rows are included, and first > last clears nothing. The blanks take the colours now in
// force, so set those first.
void clear_rows(qt::Machine& m, int first, int last, int column, int width) {
    for (int row = first; row <= last; ++row) m.console.print_at(row, column, std::string(width, ' '));
}

// Never returns an empty string. Between two looks at the keyboard it waits in pass_until_input.
std::string wait_key(qt::Machine& m) {
    while (true) {
        std::string key = m.inkey();
        if (!key.empty()) return key;
        m.pass_until_input();
    }
}

// Compares the whole key string, so anything but a single Y or y counts as "no".
bool is_yes(const std::string& key) { return key == "Y" || key == "y"; }

// The length is given as a number of prints, at 40 loop counts each: 900 prints wait for 36000
// counts.
void print_pause(qt::Machine& m, int prints) {
    m.pass();
    m.clock.count_loop(prints * 40.0);
}

void please_wait(qt::Machine& m, FilesState& s, int row, int column) {
    put(m, row, column, "Please Wait", s.colours.names, s.colours.background);
    put(m, row, column + 11, "...", 31, s.colours.background);
}

// The last part starts where "then" ends, so its column depends on the text passed in: the file
// walk's 24 characters put it at 16 + 24 = 40.
void select_prompt(qt::Machine& m, FilesState& s, std::string_view then, std::string_view what) {
    const Colours& c = s.colours;
    put(m, 22, 6, std::string(57, ' '), c.text, c.background);
    put(m, 22, 6, "Use ", c.text, c.background);
    put(m, 22, 10, "Pg Dn,", c.names, c.background);
    put(m, 22, 16, then, c.text, c.background);
    put(m, 22, 16 + static_cast<int>(then.size()), what, c.names, c.background);
}

// Blanks columns 64 to 75 on rows 10 to 22 while drawing the edge, so labels and values have to be
// printed after it. The junction on row 21 replaces the plain edge that the loop has just put
// there.
void draw_stats_edge(qt::Machine& m, FilesState& s) {
    colour(m, s.colours.border, s.colours.background);
    m.console.print_at(9, 63, repeat_char(209, 1));
    m.console.print_at(9, 65, repeat_char(205, 1));
    for (int row = 10; row <= 22; ++row) m.console.print_at(row, 63, repeat_char(179, 1) + std::string(12, ' '));
    m.console.print_at(21, 65, " ");
    m.console.print_at(21, 63, repeat_char(181, 1));
}

void draw_stats_labels(qt::Machine& m, FilesState& s) {
    colour(m, s.colours.text, s.colours.background);
    m.console.print_at(13, 64, "Directory");
    m.console.print_at(15, 64, "# of Dir(s)");
    m.console.print_at(17, 64, "# of File(s)");
    m.console.print_at(19, 64, "Bytes Avail");
    m.console.print_at(21, 64, "Total Bytes");
}

// The name is blanked first, so a shorter one leaves nothing of a longer one behind. Depth 0 is
// the root and does not read the levels table, whose names start at 1; longer names are cut to 11
// characters.
void draw_level_name(qt::Machine& m, FilesState& s) {
    colour(m, s.colours.names, s.colours.background);
    m.console.print_at(14, 64, std::string(12, ' '));
    m.console.print_at(14, 64, s.depth == 0 ? std::string("Root       ") : s.levels[s.depth].substr(0, 11));
}

namespace {

// Nine pieces of text enclose eight highlighted letters, printed in turn from one starting
// position: "(" C ")opy (" D and so on. The last piece has no letter after it, hence the i < 8
// test. The order of the two tables must match.
void command_letter_line(qt::Machine& m, FilesState& s) {
    static constexpr std::string_view kPieces[] = {"(", ")opy (", ")elete (", ")nstruction (", ")abel (",
                                                   ")ename (", ")ag (", ")ntag (", ")iew"};
    static constexpr char kLetters[] = "CDILRTUV";
    m.console.locate(4, 7, 0);
    for (int i = 0; i < 9; ++i) {
        colour(m, s.colours.text, s.colours.background);
        m.console.print(kPieces[i]);
        if (i < 8) {
            colour(m, s.colours.names, s.colours.background);
            m.console.print(std::string(1, kLetters[i]));
        }
    }
}

}  // namespace

// Paints from back to front, each layer over the last: backdrop, window, side bars, shadow, lines,
// then the panel and texts. Moving a step earlier lets a later one wipe it out.
void draw_frame(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    colour(m, c.backdrop, 7);
    for (int row = 1; row <= 25; ++row) m.console.print_at(row, 1, repeat_char(c.backdrop_char, 80));
    colour(m, c.border, c.background);
    for (int row = 3; row <= 23; ++row) m.console.print_at(row, 4, std::string(72, ' '));
    m.console.print_at(3, 4, repeat_char(223, 72));
    for (int row = 3; row <= 23; ++row) {
        m.console.print_at(row, 4, repeat_char(219, 1));
        m.console.print_at(row, 76, repeat_char(219, 1));
    }
    // The shadow lies one column right of the window and one row below it: column 77 from row 4,
    // and row 24 from column 7 to 77.
    colour(m, 0, 0);
    for (int row = 4; row <= 24; ++row) m.console.print_at(row, 77, " ");
    m.console.print_at(24, 7, std::string(71, ' '));
    colour(m, c.border, c.background);
    m.console.print_at(23, 5, repeat_char(220, 71));
    // Drawn before draw_stats_edge, which sets its junction into this line at column 63.
    m.console.print_at(9, 5, repeat_char(205, 71));
    draw_stats_edge(m, s);
    draw_stats_labels(m, s);
    // 58 characters from column 5 end at column 62, right beside the junction in the panel's edge.
    put(m, 21, 5, repeat_char(205, 58), c.border, c.background);
    command_letter_line(m, s);
    put(m, 10, 64, "Drive = " + s.view_drive, c.names, c.background);
    please_wait(m, s, 8, 7);
    draw_level_name(m, s);
    put(m, 9, 67, "Stats", c.text, c.background);
    if (s.report_mode) put(m, 9, 26, "List of Directories", c.border, c.background);
}

// Repairs only the left end of the bottom row, columns 1 to 35; the rest of the row is left as it
// is.
void redraw_frame_bottom(qt::Machine& m, FilesState& s) {
    put(m, 23, 1, repeat_char(s.colours.backdrop_char, 3), s.colours.backdrop, 7);
    put(m, 23, 4, repeat_char(219, 1) + repeat_char(220, 31), s.colours.border, s.colours.background);
}

// Draws the box over the list and waits for any key, which is discarded. The box is not removed
// here; the file walk relists after the call.
void instructions_box(qt::Machine& m, FilesState& s) {
    static constexpr std::string_view kLines[] = {
        " * To COPY a file, just highlight the file and press  ",
        " <C>, then enter the PATH. Same for DELETING (erase), ",
        " just press <D>, no path required. To TAG files, just ",
        " highlight the file and press <T>,when all are TAGGED,",
        " press <D> to erase or <C> to copy all TAGGED files.  ",
        " To RUN a program, just highlight and <ENTER>. On DOS ",
        " LINE, change drive or <DIR is okay. To work UP a     ",
        " <DIR, highlight and <ENTER>. To work DOWN a <DIR,    ",
    };
    m.tone(45, 1);
    colour(m, 15, s.colours.text);
    // With its two borders the box is 56 wide, columns 6 to 61, and so stays left of the stats
    // panel at column 63.
    constexpr int kInside = 54;
    m.console.print_at(10, 6, repeat_char(201, 1) + repeat_char(205, kInside) + repeat_char(187, 1));
    const std::string last = std::string(" press the <-> key. * To AUTO untag use <") + static_cast<char>(24) + "> key.      ";
    for (int i = 0; i < 9; ++i) {
        std::string text(i < 8 ? kLines[i] : std::string_view(last));
        // Pads or cuts each text to the inner width, so the right border stays straight even if a
        // line is edited.
        text.resize(kInside, ' ');
        m.console.print_at(11 + i, 6, repeat_char(186, 1) + text + repeat_char(186, 1));
    }
    // The 7 taken off makes room for "Any", one line character and "Key": 47 + 3 + 1 + 3 = 54.
    m.console.print_at(20, 6, repeat_char(200, 1) + repeat_char(205, kInside - 7) + "Any" + repeat_char(205, 1) +
                                  "Key" + repeat_char(188, 1));
    colour(m, s.colours.names, s.colours.background);
    wait_key(m);
}

}  // namespace qtfiles
