// The prompt line editor: every typed answer of qtmenu is read on row 22 by
// this one editor; Enter hands the text to the continuation of the caller's
// context code, Esc goes where the context says.
#pragma once
#include "menu/next.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

namespace context {
constexpr int kPlaceNumber = 1;     // "Enter # to place:"
constexpr int kDrive = 2;           // "Enter Drive program is on:"
constexpr int kPath = 3;            // "Enter path:"
constexpr int kCommand = 4;         // "EXE,COM file name:"
constexpr int kName = 5;            // "Enter YOUR name for file:"
constexpr int kLaunchNumber = 6;    // "Enter # to Launch ( 1 - 220 ) :"
constexpr int kSpoolerCommand = 9;
constexpr int kTimerTime = 70, kTimerDate = 80, kTimerProgram = 90;
constexpr int kPasswordNew = 100, kPasswordRepeat = 200, kPasswordUnlock = 300;
constexpr int kLogoText = 400;
}  // namespace context

// The caller has written its prompt; sets up the editor and returns
// Next::Editor for the driver.
Next start_editor(QtMenu& s, int start_column, int context, int max_length);

// The editor itself (Next::Editor): reads keys until Enter or Esc leads on.
Next run_editor(qt::Machine& machine, QtMenu& s);

// The beep of a refused key: 580 Hz for one clock tick.
void refuse_beep(qt::Machine& machine);

}  // namespace qtmenu
