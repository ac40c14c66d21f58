// Three readings of the machine that qtmenu shows: the printer's status
// byte (the utilities item " Printer Status "), the Caps Lock and Num Lock
// mark on the prompt line, and the clock chip's battery in the F5 text.
#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/services.h"
#include "menu/utilities.h"
#include "platform/machine.h"

namespace qtmenu {

namespace {

constexpr int kCapsLock = 0x40, kNumLock = 0x20;

}  // namespace

void printer_status(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.text);
    const int status = m.printer().status();
    clear_message_line(m, s);
    s.pass_counter = 0;
    if (status == qt::kLptReady) {
        m.console.color(15, 1);
        m.console.print_at(8, 6, "Printer is ON line");
        m.wait_seconds(1);
    } else {
        m.console.color(15, 4);
        m.console.print_at(8, 6, "Printer is OFF line");
        m.wait_seconds(3);
    }
    on_background(m, s, s.colours.text);
    load_screen_image(m);
}

void capnum_display(qt::Machine& m, QtMenu& s) {
    const int locks = m.bios.keyboard_flags() & (kCapsLock | kNumLock);
    const char* mark = locks == (kCapsLock | kNumLock) ? "Cap  Num"
                       : locks == kNumLock            ? "Num     "
                       : locks == kCapsLock           ? "Cap     "
                                                      : "        ";
    on_background(m, s, s.colours.general);
    m.console.print_at(22, 56, mark);
}

void battery_status(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.names);
    m.console.print_at(8, 42, m.bios.cmos_battery_ok() ? "Battery ok" : "Battery low");
}

}  // namespace qtmenu
