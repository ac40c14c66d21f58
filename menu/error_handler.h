// qtmenu's one error handler, installed at the first menu initialisation.
#pragma once
#include "menu/next.h"

namespace qt {
class Machine;
class BasicError;
}  // namespace qt

namespace qtmenu {

struct QtMenu;

Next error_handler(qt::Machine& machine, QtMenu& s, const qt::BasicError& error);

}  // namespace qtmenu
