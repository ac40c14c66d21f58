// Adding menu entries by hand: the offer of the assisted search, then the
// prompts for number, drive, path, command and name and the memory question.
#pragma once
#include "menu/next.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

// Key A, a click on "Add".
Next add_entry(qt::Machine& machine, QtMenu& s);
// Enter at the prompts of contexts 1 to 5 of the prompt line editor.
Next manual_add_entered(qt::Machine& machine, QtMenu& s, int context);

}  // namespace qtmenu
