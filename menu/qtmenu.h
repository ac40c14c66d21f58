// qtmenu, the menu shell: the program's entry point.
#pragma once

namespace qt {
class Machine;
}

namespace qtmenu {

int run(qt::Machine& machine);

}  // namespace qtmenu
