// Three readings of the machine that qtmenu shows: the printer's status
// byte (the utilities item " Printer Status "), the Caps Lock and Num Lock
// mark on the prompt line, and the clock chip's battery in the F5 text.
#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/quiet_passes.h"
#include "menu/services.h"
#include "menu/utilities.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr int kCapsLock = 0x40, kNumLock = 0x20;
constexpr int kCapNumRow = 22, kCapNumColumn = 56;
constexpr int kCapNumEvery = 30;

const char* capnum_mark(qt::Machine& m) {
    const int locks = m.bios.keyboard_flags() & (kCapsLock | kNumLock);
    return locks == (kCapsLock | kNumLock) ? "Cap  Num"
           : locks == kNumLock            ? "Num     "
           : locks == kCapsLock           ? "Cap     "
                                          : "        ";
}

// Whether the screen already shows what the display would leave: the mark,
// and the cursor after it.
bool capnum_mark_shown(qt::Machine& m, const QtMenu& s) {
    const qt::ScreenState& screen = m.video.state();
    if (screen.cursor_row != kCapNumRow || screen.cursor_column != kCapNumColumn + 8) return false;
    const int foreground = m.console.foreground(), background = m.console.background();
    on_background(m, s, s.colours.general);
    const std::uint8_t attr = m.console.attribute();
    const bool bright = m.console.bright_background();
    m.console.color(foreground, background);
    const std::string mark = capnum_mark(m);
    for (int i = 0; i < static_cast<int>(mark.size()); ++i) {
        const int column = kCapNumColumn + i;
        if (m.video.char_at(kCapNumRow, column) != static_cast<unsigned char>(mark[static_cast<std::size_t>(i)]) ||
            m.video.attr_at(kCapNumRow, column) != attr || m.video.bright_at(kCapNumRow, column) != bright)
            return false;
    }
    return true;
}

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
    const char* mark = capnum_mark(m);
    on_background(m, s, s.colours.general);
    m.console.print_at(kCapNumRow, kCapNumColumn, mark);
}

void capnum_quiet_passes(qt::Machine& m, const QtMenu& s, qt::QuietPasses& quiet) {
    // Off the Linux console the locks change only with a key, which ends
    // the stretch anyway; a mark still to be written needs its turn.
    if (m.bios.keyboard_flags_change_unseen() || !capnum_mark_shown(m, s))
        quiet.act_at(kCapNumEvery - s.capnum_counter);
}

void count_capnum_quiet_passes(qt::Machine& m, QtMenu& s, long passes) {
    const long counted = s.capnum_counter + passes;
    s.capnum_counter = static_cast<int>(counted % kCapNumEvery);
    // The display ran in the stretch and wrote the mark that was there; it
    // leaves its colour set.
    if (counted >= kCapNumEvery) capnum_display(m, s);
}

void battery_status(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.names);
    m.console.print_at(8, 42, m.bios.cmos_battery_ok() ? "Battery ok" : "Battery low");
}

}  // namespace qtmenu
