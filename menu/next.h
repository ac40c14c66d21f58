// The entry points of qtmenu. Every screen function returns the one to go to
// next; the driver in qtmenu.cpp is the only place that knows their order.
#pragma once

namespace qtmenu {

enum class Next {
    ProgramStart,   // the start: pending-launch check, lock, start kind, title
    MenuInitReset,  // menu initialisation that clears every working value first
    MenuInit,       // menu initialisation that keeps the working values
    LoopStart,      // after the main screen is drawn
    LoopHead,       // after most actions
    TimedChecks,    // timer and memo time checks
    IdlePass,       // one pass of the idle loop
    Editor,         // the prompt line editor, set up in QtMenu::editor
    End,            // qtmenu ends (exit code in QtMenu::exit_code)
};

}  // namespace qtmenu
