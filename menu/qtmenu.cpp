// qtmenu's driver: the one place that knows the order of the entry points.
// Each screen function returns where to go next; an error raised anywhere
// after the first menu initialisation goes to the error handler.
#include "menu/qtmenu.h"

#include "menu/error_handler.h"
#include "menu/main_loop.h"
#include "menu/menu_init.h"
#include "menu/prompt_editor.h"
#include "menu/qtmenu_state.h"
#include "menu/start.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

// Errors that follow one another without the menu ever reaching its idle
// loop (a disk that fails every menu initialisation) would rebuild the
// menu forever; after this many qtmenu ends with the error's message.
constexpr int kErrorsWithoutProgress = 16;

Next step(qt::Machine& m, QtMenu& s, Next next) {
    switch (next) {
    case Next::ProgramStart: return program_start(m, s);
    case Next::MenuInitReset: return menu_init_reset(m, s);
    case Next::MenuInit: return menu_init(m, s);
    case Next::LoopStart: return loop_start(m, s);
    case Next::LoopHead: return loop_head(m, s);
    case Next::TimedChecks: return timed_checks(m, s);
    case Next::IdlePass: return idle_pass(m, s);
    case Next::Editor: return run_editor(m, s);
    case Next::End: break;
    }
    return Next::End;
}

}  // namespace

int run(qt::Machine& machine) {
    QtMenu s;
    Next next = Next::ProgramStart;
    int errors_in_a_row = 0;
    while (next != Next::End) {
        try {
            next = step(machine, s, next);
            if (next == Next::IdlePass || next == Next::Editor) errors_in_a_row = 0;
        } catch (const qt::BasicError& error) {
            // Before the first menu initialisation there is no handler: the
            // error ends qtmenu with its standard message.
            if (!s.handler_installed || ++errors_in_a_row > kErrorsWithoutProgress) throw;
            next = error_handler(machine, s, error);
        }
    }
    return s.exit_code;
}

}  // namespace qtmenu
