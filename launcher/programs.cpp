// The table of the programs of the system.
#include "launcher/programs.h"

#if __has_include("menu/qtmenu.h")
#include "menu/qtmenu.h"
#define QT_HAVE_QTMENU 1
#endif
#if __has_include("help/qthelp.h")
#include "help/qthelp.h"
#define QT_HAVE_QTHELP 1
#endif

namespace qt {

void register_system_programs(Machine& machine) {
#ifdef QT_HAVE_QTMENU
    machine.register_program("QTMENU.EXE", qtmenu::run);
#endif
#ifdef QT_HAVE_QTHELP
    machine.register_program("QTHELP.EXE", qthelp::run);
#endif
    (void)machine;
}

}  // namespace qt
