// The help screen: one page of the main screen's keys, left at any key;
// W, the letter after "<L>aunch", first shows the hidden message.
#include "tools/qttools_flow.h"

namespace qttools {

namespace {

// Rows and columns count from 1. A key's name and its dash take 13 columns, so a line that
// continues a description starts at column 14.
struct KeyLine {
    int row;
    int column;
    const char* text;
};

// Display text only: changing an entry here changes no key. The entries fill rows 5 to 24 without
// a gap, between the heading on row 3 and the "Any key" note on row 25, so another line needs the
// rows rearranged.
constexpr KeyLine kKeyLines[] = {
    {5, 1, "<F1 - F10>  -Use the function keys to view the MENU, or press <G>."},
    {6, 1, "<PgUp, PgDn>-Page Up and Page Down control the pages of the menu."},
    {7, 1, "<A>dd       -Press <A> to ADD a program to the menu. Select <Assistance>"},
    {8, 14, "for easy loading, <Manual> if you understand paths."},
    {9, 1, "<B>atch     -Press <B> to create a Batch file..for those who know how."},
    {10, 1, "<H>elp      -This screen - also see manual."},
    {11, 1, "<L>aunch  W -Press <L> to LAUNCH (run) a program, or, highlight the"},
    {12, 14, "program with the mouse and click once."},
    {13, 1, "<M>emo Pad  -Press <M> to view your Memo Pad, and shut off the Memo alarm."},
    {14, 1, "<S>pooler   -See manual - press <S> to start the DOS Spooler. Runs a pre-"},
    {15, 14, "selected list of DOS commands."},
    {16, 1, "Double Keys -For keys below, hold down the <Alt> key, then press the letter."},
    {17, 1, "Alt + B     -Use to Blank the screen - any key restores the screen."},
    {18, 1, "Alt + D     -Use to Drop to DOS .. execute a command, then return."},
    {19, 1, "Alt + L     -Jump to the User Log .. list of all the programs you used."},
    {20, 1, "Alt + M     -Use to reset the Mouse."},
    {21, 1, "Alt + S     -Turn on & off the Screen saver."},
    {22, 1, "Alt + X     -Use to block or unblock the EXIT of Quintrel."},
    {23, 1, "Mouse Speed -<SHIFT> & F1 = + 25,   <SHIFT> & F2 = -25, <SHIFT> & F3 = 0,"},
    {24, 14, "<SHIFT> & F4 = +100,   <SHIFT> & F5 = show mouse speed."},
};

// Drawn over the help page without clearing it. The four strings are equally long, 19 characters,
// and so form a solid block on columns 20 to 38; a changed text must keep that length.
void hidden_message(qt::Machine& m, const QtTools& s) {
    m.console.color(15, 4);
    m.console.print_at(11, 20, "                   ");
    m.console.print_at(12, 20, "   YOU found it!   ");
    m.console.print_at(13, 20, "   NOW post it!    ");
    m.console.print_at(14, 20, "      Hurry!       ");
    on_background(m, s, s.colours.text);
    // The key itself is dropped; the wait keeps the message up, as help_screen leaves as soon as
    // this returns.
    wait_key(m);
}

}  // namespace

Next help_screen(qt::Machine& m, QtTools& s) {
    on_background(m, s, s.colours.text);
    m.console.cls();
    m.console.color(7, 4);
    m.console.print_at(1, 38, " Help ");
    text_at(m, s, 1, 1, s.colours.names, "For more help, see on line manual.");
    m.console.color(7, 4);
    m.console.print_at(3, 1, "KEYS TO USE");
    on_background(m, s, s.colours.names);
    for (const KeyLine& line : kKeyLines) m.console.print_at(line.row, line.column, line.text);
    m.console.color(7, 4);
    m.console.print_at(25, 74, "Any key");
    // Rests the cursor at the page title during the wait, instead of after the last text printed.
    m.console.locate(1, 38);
    on_background(m, s, s.colours.text);
    const std::string key = wait_key(m);
    // The whole key string is compared, so a two-character extended key cannot match. Either way
    // the screen ends in the same exit, after one key or, with the message, two.
    if (key == "W" || key == "w") hidden_message(m, s);
    return Next::MemoExit;
}

}  // namespace qttools
