// The two forms of the menu initialisation, and the first-run set-up that the
// loop start runs while the menu has no entry.
#pragma once
#include <optional>

#include "menu/next.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

Next menu_init_reset(qt::Machine& machine, QtMenu& s);
Next menu_init(qt::Machine& machine, QtMenu& s);

// Disarmed timer, DOS version, home drive; Next::End when qtmenu was not
// started from a hard drive.
std::optional<Next> first_run_setup(qt::Machine& machine, QtMenu& s);

}  // namespace qtmenu
