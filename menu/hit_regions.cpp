// The hit regions of the main screen, tested in order against the mouse
// state of the pass (x = 8 * (column - 1), y = 8 * (row - 1)); the first
// region that matches acts.
#include "menu/launch.h"
#include "menu/main_loop.h"
#include "menu/manual_add.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

// Both ends count: 32 to 48 covers screen rows 5, 6 and 7.
bool within(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

// Reads the state without changing it. Order matters where regions overlap, and several need no
// button, so a resting pointer is enough for them.
Hit hit_test(const QtMenu& s) {
    const int x = s.mouse_x, y = s.mouse_y, b = s.mouse_buttons;
    const bool any = b > 0;
    if (s.spooler_flag == 1 && within(x, 152, 200) && y == 168 && any) return {Region::Spooler};
    // While a description is armed, a click in the top nine rows runs its action, even on a
    // function-key label; it must therefore come before the key loop below.
    if (s.armed_description != 0 && within(y, 0, 64) && any) return {Region::ArmedAction};
    // The value is the position on the page, one per row: y 72 gives 1 and y 152 gives 11. The
    // second column continues with 12 at y 72 and 21 at y 144.
    if (any && within(x, 48, 256) && within(y, 72, 152)) return {Region::Entry, (y - 72) / 8 + 1};
    if (any && within(x, 272, 496) && within(y, 72, 144)) return {Region::Entry, (y - 72) / 8 + 12};
    if (any && within(x, 272, 480) && y == 152) return {Region::Entry, 22};
    if (any && within(x, 528, 576) && y == 168) return {Region::ExitBox};
    if (any && within(x, 240, 256) && y == 168) return {Region::Add};
    // Exact button values: with both pressed (3), neither page label matches.
    if (within(x, 520, 592) && y == 152 && b == 1) return {Region::PageNext};
    if (within(x, 520, 592) && y == 152 && b == 2) return {Region::PagePrevious};
    if (within(x, 528, 544) && within(y, 96, 112)) return {Region::ArrowUp};
    if (within(x, 528, 544) && within(y, 120, 136)) return {Region::ArrowDown};
    if (s.armed_description == 0 && within(x, 520, 576) && within(y, 32, 48) && any) return {Region::HelpBox};
    if (y == 80 && within(x, 528, 544) && (b == 1 || b == 2)) return {Region::ClockHour, b == 1 ? 1 : -1};
    if (y == 80 && within(x, 560, 576) && (b == 1 || b == 2)) return {Region::ClockMinute, b == 1 ? 1 : -1};
    // Reached only when the hour test above failed, so the hint comes with no button or with a
    // value other than 1 and 2.
    if (y == 80 && within(x, 528, 533)) return {Region::ClockHint};
    for (int k = 1; k <= 10; ++k) {
        // Labels lie 48 apart and are 32 wide: F1 spans x 40 to 72, F10 472 to 504.
        const int left = 40 + 48 * (k - 1);
        if (within(x, left, left + 32) && within(y, 32, 48)) return {Region::FunctionKey, k};
    }
    return {};
}

// An empty result means that no region decided the next step; the clock hint acts and still
// returns it.
std::optional<Next> hit_regions(qt::Machine& m, QtMenu& s) {
    const Hit hit = hit_test(s);
    switch (hit.region) {
    case Region::None: return std::nullopt;
    case Region::Spooler:
        hide_pointer(m);
        s.spooler_flag = 0;
        return run_saved_commands(m, s);
    case Region::ArmedAction: return armed_action(m, s);
    case Region::Entry:
        // Only the position on the page is passed on; launch_prompt adds the entries of the
        // earlier pages and clears the clicked flag.
        s.clicked_entry = hit.value;
        s.clicked = true;
        return launch_prompt(m, s);
    case Region::ExitBox: return exit_request(m, s);
    case Region::Add: hide_pointer(m); return add_entry(m, s);
    case Region::PageNext: return page_turn_by_label(m, s, 73);
    case Region::PagePrevious: return page_turn_by_label(m, s, 81);
    case Region::ArrowUp: return arrow_page_turn(m, s, 73);
    case Region::ArrowDown: return arrow_page_turn(m, s, 81);
    case Region::HelpBox: return tour_from_loop(m, s);
    case Region::ClockHour: return adjust_hour(m, s, hit.value);
    case Region::ClockMinute: return adjust_minute(m, s, hit.value);
    case Region::ClockHint: clock_hint(m, s); return std::nullopt;
    case Region::FunctionKey:
        // Function-key scan codes start at 59, so key 1 gives 59 and key 10 gives 68. The flag
        // makes extended_dispatch wait before it acts.
        s.last_scan_code = 58 + hit.value;
        s.mouse_key_flag = true;
        return extended_dispatch(m, s, 58 + hit.value);
    }
    return std::nullopt;
}

}  // namespace qtmenu
