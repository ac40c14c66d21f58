// The main loop of qtmenu: loop start, loop head, timed checks and the idle
// pass with its counters, the mouse hit regions and the key dispatch.
#pragma once
#include <optional>
#include <string>

#include "menu/next.h"

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

Next loop_start(qt::Machine& machine, QtMenu& s);
Next loop_head(qt::Machine& machine, QtMenu& s);
Next timed_checks(qt::Machine& machine, QtMenu& s);
Next idle_pass(qt::Machine& machine, QtMenu& s);

// hit_regions.cpp: the regions of the main screen, tested in order against
// the mouse state of the pass (QtMenu::mouse_x, mouse_y, mouse_buttons).
enum class Region {
    None,
    Spooler,        // the word "Spooler" on the prompt line
    ArmedAction,    // rows 1-9 with a description armed
    Entry,          // a name of the current page; value: position 1-22
    ExitBox,
    Add,            // the "Add" of the add-or-launch hint
    PageNext,       // " Page " with the left button
    PagePrevious,   // " Page " with the right button
    ArrowUp,
    ArrowDown,
    HelpBox,
    ClockHour,      // value: +1 or -1
    ClockMinute,    // value: +1 or -1
    ClockHint,
    FunctionKey,    // value: 1-10
};
struct Hit {
    Region region = Region::None;
    int value = 0;
};
Hit hit_test(const QtMenu& s);
// Acts on the hit of this pass; nullopt when the loop goes on.
std::optional<Next> hit_regions(qt::Machine& machine, QtMenu& s);

// key_dispatch.cpp.
Next key_dispatch(qt::Machine& machine, QtMenu& s, const std::string& key);
Next extended_dispatch(qt::Machine& machine, QtMenu& s, int scan_code);
// Enter, or a button on rows 1-9, with a description armed.
Next armed_action(qt::Machine& machine, QtMenu& s);
// The help box and "G": the guided tour, back at the loop head.
Next tour_from_loop(qt::Machine& machine, QtMenu& s);
// PgUp/PgDn and the arrows: 73 next page, 81 previous page.
Next page_key(qt::Machine& machine, QtMenu& s, int scan_code);
Next page_turn_by_label(qt::Machine& machine, QtMenu& s, int scan_code);
Next arrow_page_turn(qt::Machine& machine, QtMenu& s, int scan_code);

}  // namespace qtmenu
