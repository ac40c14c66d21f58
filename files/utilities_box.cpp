// The utilities boxes of F10 (tree screen, root walk, directory walk) and
// F9 (file walk): the keys of the disk tools, and in the file walk's box
// the switch for DOS's copy verification.
#include "files/qtfiles_flow.h"

namespace qtfiles {

namespace {

// Each line carries its own position, because some entries are indented differently from the rest.
struct BoxLine {
    int row;
    int column;
    const char* text;
};

constexpr BoxLine kTreeLines[] = {
    {11, 38, "F2 = DOS Line"},          {12, 38, "F3 = Make & Delete DIR"}, {13, 38, "F4 = View Tree & Print"},
    {14, 38, "F5 = Free Memory (Ram)"}, {15, 38, "F6 = See Only (Files)"},  {16, 38, "F7 = Find File(s)"},
    {17, 38, "F8 = Jump to DOS"},       {18, 37, "DEL = Untag Directory"},
};
// The ninth entry goes on row 19 and covers the "Any Key" text of the bottom edge between the two
// corners, so box must be drawn before these lines.
constexpr BoxLine kFileWalkLines[] = {
    {11, 38, "F1 = Copy all Files"},    {12, 38, "F2 = DOS Line"},          {13, 38, "F3 = Make & Delete DIR"},
    {14, 38, "F5 = Free Mem & Checks"}, {15, 43, "for Fragmentation"},      {16, 38, "F7 = Find File(s)"},
    {17, 38, "F8 = Jump to DOS"},       {18, 39, "V = Verify Copies-Off"},  {19, 37, "Press <V> now to Verify"},
};
constexpr BoxLine kDirWalkLines[] = {
    {11, 38, "F2 = DOS Line"},    {12, 38, "F3 = Make or Delete DIR"}, {13, 38, "F6 = See only (Files)"},
    {14, 38, "F7 = Find File(s)"}, {15, 38, "F8 = Jump to DOS"},       {16, 39, "T = Tag Directory"},
    {17, 39, "U = Untag Directory"}, {18, 37, "DEL = Auto-Untag <DIR"},
};

// Each row of the frame is 27 columns wide, from 35 to 61; the top edge, for example, is 1 + 8 + 9
// + 8 + 1.
void box(qt::Machine& m, FilesState& s) {
    colour(m, 15, s.colours.general);
    m.tone(444, 2);
    m.console.print_at(10, 35, repeat_char(201, 1) + repeat_char(205, 8) + "UTILITIES" + repeat_char(205, 8) +
                                   repeat_char(187, 1));
    for (int row = 11; row <= 18; ++row)
        m.console.print_at(row, 35, repeat_char(186, 1) + std::string(25, ' ') + repeat_char(186, 1));
    m.console.print_at(19, 35, repeat_char(200, 1) + repeat_char(205, 2) + "Any" + repeat_char(205, 1) + "Key" +
                                   repeat_char(205, 16) + repeat_char(188, 1));
    put(m, 20, 35, std::string(26, ' '), s.colours.text, s.colours.background);
    // The strip below the box was put in the screen's colours, so the box's own are set again for
    // the entries that follow.
    colour(m, 15, s.colours.general);
}

}  // namespace

// Draws over the current screen and does not restore what was there, so the caller has to redraw
// it, as tree_tool does with a rescan.
void utilities_box(qt::Machine& m, FilesState& s, Screen screen) {
    box(m, s);
    const bool file_walk = screen == Screen::FileWalk;
    if (file_walk) {
        for (const BoxLine& line : kFileWalkLines) m.console.print_at(line.row, line.column, line.text);
        // The entry starts at column 39 and has 18 characters before "Off", so the word begins at
        // 57. "On " carries a blank to cover its third letter.
        if (s.verify == 1) m.console.print_at(18, 57, "On ");
    } else if (screen == Screen::DirWalk) {
        for (const BoxLine& line : kDirWalkLines) m.console.print_at(line.row, line.column, line.text);
    } else {
        for (const BoxLine& line : kTreeLines) m.console.print_at(line.row, line.column, line.text);
    }
    while (true) {
        const std::string key = wait_key(m);
        // Outside the file walk V closes the box like any other key.
        if (file_walk && (key == "V" || key == "v")) {
            // Switches between 0 and 1, and so depends on verify holding one of these two values.
            s.verify = 1 - s.verify;
            colour(m, 15, s.colours.general);
            m.console.print_at(18, 57, s.verify == 1 ? "On " : "Off");
            // The cursor leaves the box first, so that output from the command would not land in
            // it.
            m.console.locate(23, 6, 0);
            m.run_command(s.verify == 1 ? "VERIFY ON" : "VERIFY OFF");
            continue;
        }
        colour(m, s.colours.names, s.colours.background);
        return;
    }
}

}  // namespace qtfiles
