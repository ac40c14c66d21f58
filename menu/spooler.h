// The DOS command spooler: up to 90 command lines collected on the prompt
// line, run at once, or saved in QTL.8 to run later (the key S, a click on
// "Spooler", or the timer with 250), on the blue screen through the command
// processor. QTL.7 says a saved list waits; savedos.qtl keeps it after a run.
#pragma once
#include <array>
#include <string>

#include "menu/next.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

constexpr int kSpoolerSlots = 90;

struct SpoolerState {
    std::array<std::string, kSpoolerSlots> slots;  // slot k at index k - 1
    int n = 1;                                      // the slot being typed
};

// Enter at "Enter DOS command:" (the prompt line editor's context 9).
Next spooler_prompt_entered(qt::Machine& machine, QtMenu& s);

// savedos.qtl: 1 keeps the list after a run, 0 erases it.
int read_keep_flag(qt::Machine& machine);

// Whether QTL.8 holds a command to run (its first slot is not blank).
bool saved_list_waits(qt::Machine& machine);

}  // namespace qtmenu
