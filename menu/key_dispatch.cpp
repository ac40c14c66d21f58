// The key dispatch of the main loop (one-character keys, letters in either
// case), the armed actions of the function-key descriptions, the extended
// dispatch by scan code with the mouse speed keys, and the page turns.
#include <cctype>

#include "menu/descriptions.h"
#include "menu/launch.h"
#include "menu/main_loop.h"
#include "menu/main_screen.h"
#include "menu/manual_add.h"
#include "menu/pages.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr double kMouseDelayCeiling = 15000;

// Callers set last_scan_code first, since draw_page gets no direction as an argument.
void finish_page_turn(qt::Machine& m, QtMenu& s) {
    draw_page(m, s);
    show_pointer(m);
    s.page_redraw_state = 2;
    if (s.at_class) m.clock.count_loop(7000);
}

// Shift+F1 to Shift+F5: change the mouse delay, keep it in MSPD.QTL and
// show it on the message line.
Next mouse_speed_key(qt::Machine& m, QtMenu& s, int scan_code) {
    // Leaving the range at either end gives 0: 14975 + 25 reaches the ceiling and becomes 0, and
    // 10 - 25 becomes 0 as well.
    auto bounded = [](double delay) { return delay <= 0 || delay >= kMouseDelayCeiling ? 0.0 : delay; };
    switch (scan_code) {
    case qt::scan::kShiftF1: s.mouse_delay = bounded(s.mouse_delay + 25); break;
    case qt::scan::kShiftF2: s.mouse_delay = bounded(s.mouse_delay - 25); break;
    case qt::scan::kShiftF3: s.mouse_delay = 0; break;
    case qt::scan::kShiftF4:
        s.mouse_delay += 100;
        // Unlike the steps of 25, this one may rest on the ceiling: 14900 goes to 15000, while
        // 14950 passes it and restarts at 100.
        if (s.mouse_delay > kMouseDelayCeiling) s.mouse_delay = 100;
        break;
    default: break;
    }
    // Shift+F5 only shows the current delay, so there is nothing to store.
    if (scan_code != qt::scan::kShiftF5) qt::files::write_mouse_delay(m.files, qt::number_text(s.mouse_delay));
    s.pass_counter = 0;
    s.idle_count = 0;
    clear_message_line(m, s);
    on_background(m, s, s.colours.text);
    m.console.print_at(8, 6, "Mouse speed set at" + qt::number_text(s.mouse_delay) + " " + "   ");
    return Next::LoopHead;
}

// The labels are redrawn before show_description, which sets its own key blinking; the other way
// round, the redraw would paint over that label.
Next function_key_description(qt::Machine& m, QtMenu& s, int k) {
    hide_pointer(m);
    redraw_function_labels(m, s);
    show_enter_box(m, s);
    show_description(m, s, k);
    return Next::LoopHead;
}

// When the exit is blocked, jump_allowed has already written the notice, so the loop simply goes
// on. After a jump the menu is set up again from a reset.
Next jump_key(qt::Machine& m, QtMenu& s) {
    hide_pointer(m);
    if (!jump_allowed(m, s)) {
        show_pointer(m);
        return Next::LoopHead;
    }
    jump_to_dos(m, s);
    return Next::MenuInitReset;
}

}  // namespace

Next key_dispatch(qt::Machine& m, QtMenu& s, const std::string& key) {
    // An extended key arrives as two or more characters with the scan code last. The unsigned cast
    // keeps codes above 127 positive.
    if (key.size() >= 2) return extended_dispatch(m, s, static_cast<unsigned char>(key.back()));
    // An empty key reads as the null character here and falls to the default case.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    switch (c) {
    case 'A': return add_entry(m, s);
    case 'L': return launch_prompt(m, s);
    case 'H': return start_tool(m, s, Tool::HelpScreen);
    case 'M': return start_tool(m, s, Tool::MemoPad);
    case 'E': return exit_request(m, s);
    // As with the help box, the tour starts only while no description is armed.
    case 'G': return s.armed_description == 0 ? tour_from_loop(m, s) : Next::LoopHead;
    case 'S':
        if (s.spooler_flag != 1) return Next::LoopHead;
        // Cleared before the run, so one set flag gives one run of the saved commands.
        s.spooler_flag = 0;
        return run_saved_commands(m, s);
    case 'B': return start_tool(m, s, Tool::BatchBuilder);
    case '\r': return s.armed_description != 0 ? armed_action(m, s) : Next::LoopHead;
    case '\x1b': return exit_request(m, s);
    default: return Next::LoopHead;
    }
}

// The cases are the values of armed_value_of_key, so 2 is the timer of F6 and 6 the file manager
// of F2. Nothing is cleared here, and 0 or an unknown value just continues the loop.
Next armed_action(qt::Machine& m, QtMenu& s) {
    switch (s.armed_description) {
    case 1: return start_tool(m, s, Tool::Manual);
    case 6: return start_tool(m, s, Tool::FileManager);
    case 11: return start_tool(m, s, Tool::MemoPad);
    case 4: return start_tool(m, s, Tool::BatchBuilder);
    case 5: return dos_spooler(m, s);
    case 2: return set_timer(m, s);
    case 7: return start_tool(m, s, Tool::FormatMenu);
    case 8: return start_tool(m, s, Tool::Rostavo);
    case 10: return start_tool(m, s, Tool::Zephrin);
    default: return Next::LoopHead;
    }
}

Next extended_dispatch(qt::Machine& m, QtMenu& s, int scan_code) {
    // Only a function key hit by the mouse sets this flag. It is cleared at once, so a later key
    // press is not delayed; the delay loop runs three times when at_class is set, otherwise once.
    if (s.mouse_key_flag) {
        s.mouse_key_flag = false;
        for (int i = 0; i < (s.at_class ? 3 : 1); ++i) mouse_delay_loop(m, s);
    }
    using namespace qt::scan;
    switch (scan_code) {
    case kAltB:
        hide_pointer(m);
        // The image is saved before blanking because it is what brings the menu back afterwards.
        save_screen_image(m);
        blank_at_once(m, s);
        load_screen_image(m);
        show_pointer(m);
        return Next::IdlePass;
    case kAltL:
        hide_pointer(m);
        save_screen_image(m);
        user_log(m, s);
        show_pointer(m);
        return Next::IdlePass;
    case kAltD: return jump_key(m, s);
    case kAltM:
        reset_mouse(m);
        setup_pointer(m);
        return Next::LoopHead;
    case kAltX: return toggle_exit_block(m, s);
    case kAltS: return toggle_saver(m, s);
    case kF10:
        hide_pointer(m);
        // A value is the next step chosen by an item; an empty result means the menu closed
        // without one, and utilities_closed decides how to go on.
        if (auto next = utilities_menu(m, s)) return *next;
        return utilities_closed(m, s);
    case kLeft: return page_key(m, s, kPgUp);
    case kRight: return page_key(m, s, kPgDn);
    case kPgUp:
    case kPgDn: return page_key(m, s, scan_code);
    case kShiftF1:
    case kShiftF2:
    case kShiftF3:
    case kShiftF4:
    case kShiftF5: return mouse_speed_key(m, s, scan_code);
    default:
        // Turns the scan code into the key number: kF1 gives 1 and kF9 gives 9. This relies on the
        // nine codes being consecutive.
        if (scan_code >= kF1 && scan_code <= kF9) return function_key_description(m, s, scan_code - kF1 + 1);
        return Next::LoopHead;
    }
}

Next tour_from_loop(qt::Machine& m, QtMenu& s) {
    s.idle_count = 0;
    hide_pointer(m);
    save_screen_image(m);
    // Mouse driver function 4 moves the pointer, here to x 464 in row 22. That cell lies in no hit
    // region, so the pointer does not set off another action when the loop resumes.
    m.mouse.call(4, 0, 464, 170);
    guided_tour(m, s);
    show_pointer(m);
    return Next::LoopHead;
}

// The scan code is stored before drawing because draw_page takes only the state. Unlike the mouse
// page turns, a key needs no delay loop.
Next page_key(qt::Machine& m, QtMenu& s, int scan_code) {
    s.idle_count = 0;
    s.last_scan_code = scan_code;
    draw_page(m, s);
    s.page_redraw_state = 2;
    return Next::LoopHead;
}

Next page_turn_by_label(qt::Machine& m, QtMenu& s, int scan_code) {
    s.idle_count = 0;
    s.last_scan_code = scan_code;
    mouse_delay_loop(m, s);
    finish_page_turn(m, s);
    show_pointer(m);
    return Next::LoopHead;
}

// The arrows react without a button, so a pointer resting on one turns a page on each pass that
// tests it. The three delay loops set that pace: two while the arrow is highlighted before the
// page is drawn, one after it returns to normal.
Next arrow_page_turn(qt::Machine& m, QtMenu& s, int scan_code) {
    auto draw_arrow = [&](bool highlighted) {
        if (scan_code == 73)
            draw_up_arrow(m, s, highlighted);
        else
            draw_down_arrow(m, s, highlighted);
    };
    s.idle_count = 0;
    hide_pointer(m);
    draw_arrow(true);
    mouse_delay_loop(m, s);
    s.last_scan_code = scan_code;
    mouse_delay_loop(m, s);
    finish_page_turn(m, s);
    draw_arrow(false);
    mouse_delay_loop(m, s);
    show_pointer(m);
    return Next::LoopHead;
}

}  // namespace qtmenu
