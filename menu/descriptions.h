// The function-key descriptions that F1 to F9 arm on the message line, and
// the guided tour that shows them one after the other.
#pragma once
#include "menu/next.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

// k is the function key, 1 (F1) to 9 (F9).
void show_description(qt::Machine& machine, QtMenu& s, int k);
// The armed value of function key k (F1 1, F2 6, F3 11, ...).
int armed_value_of_key(int k);
// The tour; the caller has saved the screen image.
void guided_tour(qt::Machine& machine, QtMenu& s);

}  // namespace qtmenu
